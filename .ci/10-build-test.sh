#!/usr/bin/env bash
# Gate: the README's test command with warnings as errors: configure and build in build/, run every suite.
source "$(dirname "$0")/lib.sh"
export LCD_CMAKE_ARGS="-DLCD_WERROR=ON ${LCD_CMAKE_ARGS:-}"
echo "LCD_CMAKE_ARGS=$LCD_CMAKE_ARGS"
run scripts/run-tests
