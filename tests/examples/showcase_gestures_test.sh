#!/usr/bin/env bash
# The gesture viewer and the showcase on the simulated module, driven by touch scripts on the
# virtual clock: every scripted gesture is recognised once, and each tap on the showcase's icon
# turns the canvas by 90 degrees while a tap beside it does not.
# Usage: showcase_gestures_test.sh GESTURES SHOWCASE SCRIPT_DIR
set -euo pipefail
gestures=$1
showcase=$2
scripts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  LCD_SIM_CLOCK=virtual LCD_SIM_SCRIPT=$2 LCD_SIM_EXIT_WHEN_DONE=1 LCD_SIM_PNG= "$1" 2> "$work/err.txt" | tr -d '\r'
}
check() {
  if [[ "$2" != "$3" ]]; then
    printf 'FAIL: %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$3" "$2"
    cat "$work/err.txt"
    exit 1
  fi
}

got=$(run "$gestures" "$scripts/gestures.script" | grep '^gesture: ' || true)
check "gestures recognised" "$got" "gesture: tap at (85, 160) 
gesture: double click at (85, 160) 
gesture: long press at (85, 160) 
gesture: swipe up at (85, 250) 
gesture: swipe down at (85, 100) 
gesture: swipe left at (141, 160) 
gesture: swipe right at (31, 160) "

got=$(run "$showcase" "$scripts/showcase.script" | grep '^Debug : Set image Rotate' || true)
check "showcase rotations" "$got" "Debug : Set image Rotate 90
Debug : Set image Rotate 180
Debug : Set image Rotate 270
Debug : Set image Rotate 0"
echo "ok"
