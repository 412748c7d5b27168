#!/usr/bin/env bash
# The simulator's live window under Xvfb: a scripted drag with xdotool paints on the panel and the
# demo prints its points; a second finger (right button) gives two-point reports; the picture is as
# bright as the demo's backlight level of 512 (half the light); closing the window ends the demo as
# a kill would.
# Usage: window_test.sh TOUCH_PAINT XWD_PIXEL X_CLOSE (no arguments: the window was not built)
# Exits 77 (skipped) without the window in the build or without Xvfb, xdotool or xwd.
set -euo pipefail
(($# == 3)) || { echo "skipped: the simulator was built without SDL2"; exit 77; }
touch_paint=$1
# Without a display the run goes on headless, so the built-in script's run ends by itself as one.
# On the virtual clock a run that did not would spin: bounded by its processor time, which a busy
# machine does not use up.
(ulimit -t 20 && exec env -u DISPLAY -u WAYLAND_DISPLAY LCD_SIM_WINDOW=1 LCD_SIM_CLOCK=virtual LCD_SIM_PNG= \
  "$touch_paint" > /dev/null 2>&1) || { echo "FAIL: a window-less run did not end by itself ($?)"; exit 1; }
xwd_pixel=$2
x_close=$3
for tool in Xvfb xdotool xwd; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scale=2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- demo output"; cat "$work/out.txt" "$work/err.txt" 2> /dev/null || true
  exit 1
}

# Every wait below is for something the test needs, polled; DEADLINE only ends one for something that
# never comes.
DEADLINE=300
# until_true COMMAND...: polls COMMAND until it succeeds (status 0), or DEADLINE passes (status 1).
until_true() {
  local end=$((SECONDS + DEADLINE))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# Xvfb picks a free display and writes its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 640x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.txt" &
pids+=($!)
until_true test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.txt")"
export DISPLAY=:$(cat "$work/display")

# A script with no strokes: only the mouse touches.
echo "period 10" > "$work/script.txt"
LCD_SIM_WINDOW=1 LCD_SIM_SCALE=$scale LCD_SIM_SCRIPT=$work/script.txt LCD_SIM_PNG= \
  "$touch_paint" > "$work/out.txt" 2> "$work/err.txt" &
demo=$!
pids+=($demo)
window=$(timeout $DEADLINE xdotool search --sync --name "LCD module") || fail "no window appeared"
window=${window%%$'\n'*}

shoot() { xwd -id "$window" -silent > "$work/shot.xwd"; }
# Colour of panel pixel (x, y), taken from the middle of its scale x scale block on the screen.
panel_colour() { "$xwd_pixel" "$work/shot.xwd" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
# Three channels within 12 of the expected ones.
near() {
  local got=($1) want=($2)
  for i in 0 1 2; do (( ${got[i]} - ${want[i]} <= 12 && ${want[i]} - ${got[i]} <= 12 )) || return 1; done
}
# White, red and green at backlight level 512: half the light of each lit channel (sRGB 188).
white="188 188 188"
red="188 0 0"
green="0 188 0"

shows() { shoot && near "$(panel_colour "$1" "$2")" "$3"; }
# The demo prints each point it reads and paints: each step of a drag waits for its point, so that
# none is lost to a busy machine.
printed() { grep -q "^x: $1, y: $2 \$" <(tr -d '\r' < "$work/out.txt"); }
touched() { until_true printed "$1" "$2" || fail "the demo did not print 'x: $1, y: $2'"; }

# The colour test ends on white; wait for it.
until_true shows 150 300 "$white" || fail "the panel did not turn white at half brightness: $(panel_colour 150 300)"

# First finger: a drag from panel (20, 30) to (60, 50) in steps of (4, 2).
xdotool mousemove --window "$window" $((20 * scale)) $((30 * scale)) mousedown 1
touched 20 30
for i in $(seq 1 10); do
  xdotool mousemove --window "$window" $(((20 + 4 * i) * scale)) $(((30 + 2 * i) * scale))
  touched $((20 + 4 * i)) $((30 + 2 * i))
done
xdotool mouseup 1
# Two fingers: the left button rests at panel (100, 200), the right one drags from there to (100, 260).
xdotool mousemove --window "$window" $((100 * scale)) $((200 * scale)) mousedown 1 mousedown 3
touched 100 200
for i in $(seq 1 6); do
  xdotool mousemove --window "$window" $((100 * scale)) $(((200 + 10 * i) * scale))
  touched 100 $((200 + 10 * i))
done
xdotool mouseup 3 mouseup 1

# Every point is the top-left corner of a 5 x 5 square: red for the first finger, green for the second.
for square in "20 30 red" "42 41 red" "64 54 red" "102 202 red" "102 262 green"; do
  read -r x y colour <<< "$square"
  until_true shows "$x" "$y" "${!colour}" || fail "panel ($x, $y) is $(panel_colour "$x" "$y"), not $colour"
done
near "$(panel_colour 140 100)" "$white" || fail "untouched panel (140, 100) is $(panel_colour 140 100)"
kill -0 "$demo" || fail "the demo ended"

"$x_close" "$window"
status=0
timeout $DEADLINE tail --pid="$demo" -f /dev/null || fail "the demo goes on after its window was closed"
wait "$demo" || status=$?
((status == 128 + 15)) || fail "closing the window ended the demo with status $status, not by SIGTERM"
echo "ok: drag painted and printed in the window, closing it ended the demo"
