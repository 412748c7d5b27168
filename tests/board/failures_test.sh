#!/usr/bin/env bash
# The programs on a simulated board that lacks GPIO access, hardware PWM (/dev/gpiomem only), SPI or
# I2C, with and without WIRINGPI_CODES: what the user sees (wiringPi's message and status 1, or
# with the return codes the board layer's line and its status), and nothing on either bus.
# Usage: failures_test.sh PROGRAM...
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# fault | WIRINGPI_CODES | status | first line on standard error | last line on standard output
cases='no-gpio|0|1|wiringPiSetup: Unable to open /dev/mem or /dev/gpiomem: Permission denied.|
no-gpio|1|0||Debug : set wiringPi lib failed	!!! 
gpiomem|0|1|pinMode PWM: Unable to do this when using /dev/gpiomem. Try sudo?|Debug : set wiringPi lib success  !!! 
gpiomem|1|1|pinMode PWM: Unable to do this when using /dev/gpiomem. Try sudo?|Debug : set wiringPi lib success  !!! 
no-spi|0|1|Unable to open SPI device /dev/spidev0.0: No such file or directory|Debug : set wiringPi lib success  !!! 
no-spi|1|0||Debug : cannot open SPI channel 0: No such file or directory !!! 
no-i2c|0|1|Unable to open I2C device: No such file or directory|WIRINGPI I2C Device
no-i2c|1|0||Debug : cannot open the I2C device 0x63: No such file or directory !!! '

for program in "$@"; do
  while IFS='|' read -r fault codes want_status want_err want_out; do
    name="$(basename "$program") $fault codes=$codes"
    status=0
    settings=(LCD_SIM_CLOCK=virtual)
    [[ $codes == 1 ]] && settings+=(WIRINGPI_CODES=1)
    env -u WIRINGPI_CODES "${settings[@]}" LCD_SIM_PNG= LCD_SIM_FAULT="$fault" \
      LCD_SIM_TRACE="$work/trace" timeout 20 "$program" >"$work/out" 2>"$work/err" || status=$?
    got_err=$(head -n1 "$work/err")
    got_out=$(tail -n1 "$work/out" | tr -d '\r')
    traffic=$(grep -cE '^ *[0-9.]+ (spi|i2c-write|i2c-read|isr) ' "$work/trace" 2>&1 || true)
    if [[ $status != "$want_status" || $got_err != "$want_err" || $got_out != "$want_out" || $traffic != 0 ]]; then
      printf 'FAIL %s: status %s (want %s)\n  stderr: %s\n  want:   %s\n  stdout: %s\n  want:   %s\n  bus transfers: %s\n' \
        "$name" "$status" "$want_status" "$got_err" "$want_err" "$got_out" "$want_out" "$traffic"
      failed=1
    fi
  done <<<"$cases"
done
((failed == 0)) && echo ok
exit "$failed"
