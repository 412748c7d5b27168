#!/usr/bin/env bash
# Gate: the project against the real wiringPi (its source in ../shared/thirdparty), built for the
# host and, with the cross compilers, for arm64 and armhf. Every library and program that links the
# board is built with warnings as errors; each program must take its wiringPi calls from that
# library (and carry none of its own), and touch-paint must end as the real library ends it off a
# Pi: status 1, the board-identification message on standard error, nothing on standard output.
source "$(dirname "$0")/lib.sh"
tarball=../shared/thirdparty/wiringpi-3.14.tar.gz
if [[ ! -f $tarball ]]; then
  echo "skipped: $tarball is missing (it comes with ../shared on CI; this is not a CI checkout)"
  exit 0
fi
out=$PWD/build-ci/real-wiringpi
rm -rf "$out"

# Names of the dynamic symbols of an ELF file, undefined (UND) or defined functions (a program holds
# copies of the library's variables it uses, by copy relocation), without versions.
symbols() {
  readelf --dyn-syms -W "$2" | awk -v want="$1" 'NF >= 8 && $1 ~ /^[0-9]+:$/ {
    und = ($7 == "UND"); if (!und && $4 != "FUNC") next; if ((want == "undefined") == und) { sub(/@.*/, "", $8); print $8 } }' | sort -u
}

# Every executable of a build that links libwiringPi.so imports the board calls of the layer from it;
# none defines the library's functions itself (a simulator linked in by mistake would).
check_programs() {
  local build=$1 library=$2 count=0 program
  symbols defined "$library" >"$out/library-symbols"
  while read -r program; do
    local imported own
    imported=$(symbols undefined "$program" | comm -12 - "$out/library-symbols" | wc -l)
    own=$(symbols defined "$program" | comm -12 - "$out/library-symbols" | tr '\n' ' ')
    if [[ -n $own ]]; then
      echo "$program defines wiringPi's functions itself: $own"
      return 1
    fi
    if ! readelf -d "$program" | grep -q 'NEEDED.*\[libwiringPi\.so'; then
      # A program that needs no board (lcd-doctor reads the system itself, lcd-panel-firmware files).
      ((imported == 0)) || { echo "$program uses wiringPi without linking it"; return 1; }
      echo "  $(basename "$program"): no board library"
      continue
    fi
    for call in wiringPiSetupGpio pinMode; do
      symbols undefined "$program" | grep -qx "$call" || { echo "$program does not import $call"; return 1; }
    done
    echo "  $(basename "$program"): $imported calls from $(basename "$library")"
    count=$((count + 1))
  done < <(find "$build/examples" "$build/programs" -type f -perm -u+x ! -name '*.so*' ! -path '*/CMakeFiles/*' -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print | sort)
  ((count > 0)) || { echo "no program of $build links the board"; return 1; }
}

# Off a Pi the real library ends the process while identifying the board, before any output of ours.
check_off_pi_exit() {
  local status=0
  "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
  if ((status != 1)) || [[ -s $out/stdout ]] || ! grep -q 'Unable to determine Raspberry Pi board revision' "$out/stderr"; then
    echo "touch-paint: status $status (expected 1); standard output:"; cat "$out/stdout"
    echo "standard error:"; cat "$out/stderr"
    return 1
  fi
  echo "  touch-paint: status 1, \"$(head -n1 "$out/stderr" | cut -c1-60)...\" on standard error, nothing on standard output"
}

configure_flags=(-DLCD_BOARD=wiringpi -DLCD_WERROR=ON -DLCD_BUILD_TESTS=OFF -DLCD_BUILD_TOOLS=OFF -DCMAKE_BUILD_TYPE=Release)
for arch in amd64 arm64 armhf; do
  start=$SECONDS
  prefix=$out/wiringpi-$arch
  run scripts/build-wiringpi "$tarball" "$prefix" "$arch"
  flags=("${configure_flags[@]}" -DWIRINGPI_ROOT="$prefix")
  case $arch in
    arm64) flags+=(--toolchain cmake/toolchains/aarch64-linux-gnu.cmake) ;;
    armhf) flags+=(--toolchain cmake/toolchains/arm-linux-gnueabihf.cmake) ;;
  esac
  run cmake -S . -B "$out/build-$arch" "${flags[@]}" >"$out/configure-$arch.log" || { cat "$out/configure-$arch.log"; exit 1; }
  grep -q "Board: real wiringPi ($prefix/lib/" "$out/configure-$arch.log" || { echo "not configured against $prefix"; exit 1; }
  run cmake --build "$out/build-$arch" -j "$jobs" >"$out/build-$arch.log" || { cat "$out/build-$arch.log"; exit 1; }
  check_programs "$out/build-$arch" "$prefix/lib/libwiringPi.so"
  case $arch in
    amd64) check_off_pi_exit "$out/build-$arch/examples/touch-paint" ;;
    arm64) check_off_pi_exit qemu-aarch64 "$out/build-$arch/examples/touch-paint" ;;
    armhf) check_off_pi_exit qemu-arm "$out/build-$arch/examples/touch-paint" ;;
  esac
  echo "$arch: $((SECONDS - start)) s"
done
