#!/usr/bin/env bash
# Only a program that wants the window loads SDL2: no test program in DIR (the window test's own
# helpers aside) may have libSDL2 among its shared libraries.
# Usage: no_sdl_test.sh DIR
set -euo pipefail
dir=$1
checked=0
for program in "$dir"/*; do
  [[ -f $program && -x $program ]] || continue
  case ${program##*/} in xwd_pixel | x_close) continue ;; esac
  head -c 4 "$program" | grep -q $'\x7fELF' || continue
  if ldd "$program" | grep -q libSDL2; then
    echo "FAIL: ${program##*/} loads SDL2"
    exit 1
  fi
  checked=$((checked + 1))
done
((checked > 0)) || { echo "FAIL: no test program found in $dir"; exit 1; }
echo "$checked test programs, none loads SDL2"
