#!/bin/bash
# lcd-touchd as a new user meets it: usage errors, no /dev/uinput (or no permission to it), a touch
# controller that does not answer. Each is one line naming the fix, a non-zero status, and a quick
# exit instead of a retry loop. On the simulated module (second argument "sim", third the folder of
# the touch scripts) also a run with --print: a stroke whose release is lost, under an interrupt
# storm, ended by SIGTERM and SIGINT. A fourth argument is the emulator of a cross build.
set -u
board=${2:-}
scripts=${3:-}
daemon=("$1")
[[ -z ${4:-} ]] || daemon=("$4" "$1")
failures=0
out=$(mktemp)
err=$(mktemp)
folder=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$folder"' EXIT
export LCD_SIM_CLOCK=virtual LCD_SIM_PNG=

# expect <status> <exact stderr line> <command...>
expect() {
  local status=$1 line=$2
  shift 2
  timeout 10 "$@" >"$out" 2>"$err"
  local got=$?
  if [[ $got != "$status" || $(cat "$err") != "$line" || -s $out ]]; then
    echo "FAIL: $*: status $got (want $status), stderr: $(cat "$err"), stdout: $(cat "$out")"
    failures=$((failures + 1))
  fi
}

expect 2 "lcd-touchd: --rotate takes 0, 90, 180 or 270, not '45' (see --help)" "${daemon[@]}" --rotate 45
expect 2 "lcd-touchd: --calibration takes six numbers separated by commas, not '1,0,0' (see --help)" \
  "${daemon[@]}" --calibration 1,0,0
expect 2 "lcd-touchd: --lift-timeout takes milliseconds from 20 to 10000, not '5' (see --help)" \
  "${daemon[@]}" --lift-timeout 5
expect 2 "lcd-touchd: --resolution takes units a millimetre from 1 to 100, not '0' (see --help)" \
  "${daemon[@]}" --resolution 0
expect 2 'lcd-touchd: --rotate needs a value (see --help)' "${daemon[@]}" --rotate
expect 2 "lcd-touchd: unknown option '--daemon' (see --help)" "${daemon[@]}" --daemon
"${daemon[@]}" --help | grep -q '^Usage: lcd-touchd' || { echo "FAIL: --help"; failures=$((failures + 1)); }

if [[ ! -e /dev/uinput ]]; then
  expect 1 'lcd-touchd: /dev/uinput is missing: load the uinput module (sudo modprobe uinput; to load it at every boot, echo uinput | sudo tee /etc/modules-load.d/uinput.conf)' "${daemon[@]}"
else
  if [[ $(id -u) == 0 ]] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
    expect 1 'lcd-touchd: no permission to open /dev/uinput: run as root (the systemd unit does)' \
      setpriv --reuid=nobody --regid=nogroup --clear-groups "${daemon[@]}"
  fi
  if [[ -w /dev/uinput ]]; then
    LCD_SIM_FAULT=i2c-nack expect 1 "lcd-touchd: the touch controller does not answer at I2C address 0x63: check the module's seating and the wiring (SDA GPIO 2, SCL GPIO 3, reset GPIO 17, interrupt GPIO 4)" "${daemon[@]}"
  fi
fi

# until_said <file> <text> <pid>: polls until the file holds the text or the process has ended; 300 s
# only end a wait for a line that never comes.
until_said() {
  local polls=0
  while ((polls++ < 6000)) && ! grep -q -- "$2" "$1" && kill -0 "$3" 2>/dev/null; do
    sleep 0.05
  done
}

# run_print <signal> <args...>: the daemon with --print on the stroke script, which starts once the
# daemon listens (it says so), stopped by <signal> once it has told the lift (its timeout's, as the
# controller never reports it); its standard output is left in $out.
run_print() {
  local signal=$1
  shift
  # Emptied here, not by the redirections below: the background start may open them after the
  # waits have begun, which would then read the last run's lines.
  rm -f "$folder/go"
  : >"$out"
  : >"$err"
  (cd "$folder" && LCD_SIM_CLOCK=real LCD_SIM_SCRIPT=$scripts/lost_release.script \
    LCD_SIM_FAULT=lost-release,irq-storm=20 exec "${daemon[@]}" --print "$@" >"$out" 2>"$err") &
  local pid=$!
  until_said "$err" "touchscreen on standard output" "$pid"
  : >"$folder/go"
  until_said "$out" "ABS_MT_TRACKING_ID -1" "$pid"
  kill -"$signal" "$pid"
  wait "$pid"
}

# check_print <signal> <end of stroke> <args...>: a touch with tracking id 0, then one line per change
# (nothing for the storm's repeated reads), the stroke's end position (<end of stroke>) just before
# the lift that the timeout supplies, and status 0. How many moves are seen depends on the machine's
# load: reports that come while the daemon is busy are read as one.
check_print() {
  local signal=$1 end=$2
  shift 2
  run_print "$signal" "$@"
  local status=$? lines
  mapfile -t lines <"$out"
  local count=${#lines[@]}
  local repeats
  repeats=$(uniq -d "$out" | wc -l)
  local touch="ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X "
  local lift="ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 BTN_TOOL_FINGER 0 SYN_REPORT 0"
  if [[ $status != 0 || $count -lt 2 || $count -gt 12 || ${lines[0]} != "$touch"*"BTN_TOUCH 1 BTN_TOOL_FINGER 1 "* ||
        ${lines[count-2]} != *"$end"* || ${lines[count-1]} != "$lift" || $repeats != 0 ]]; then
    echo "FAIL: --print $* stopped by SIG$signal: status $status, $count lines, $repeats repeated:"
    cat "$out" "$err"
    failures=$((failures + 1))
  fi
}

if [[ $board == sim ]]; then
  # The board's faults, met with --print so that they are reached with or without /dev/uinput.
  LCD_SIM_FAULT=no-gpio expect 1 'lcd-touchd: cannot reach the GPIO pins: run as root, or as a user in the gpio group' \
    "${daemon[@]}" --print
  LCD_SIM_FAULT=no-i2c expect 1 'lcd-touchd: cannot open the I2C bus: turn I2C on (dtparam=i2c_arm=on in /boot/firmware/config.txt, then reboot) and run as root or as a user in the i2c group' \
    "${daemon[@]}" --print
  LCD_SIM_FAULT=i2c-nack expect 1 "lcd-touchd: the touch controller does not answer at I2C address 0x63: check the module's seating and the wiring (SDA GPIO 2, SCL GPIO 3, reset GPIO 17, interrupt GPIO 4)" \
    "${daemon[@]}" --print
  check_print TERM "ABS_MT_POSITION_X 151 " --lift-timeout 300
  check_print INT "ABS_MT_POSITION_Y 20 " --lift-timeout 300 --rotate 90
fi

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "lcd-touchd failure paths: all passed"
