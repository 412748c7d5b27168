#!/usr/bin/env bash
# Gate: the suite cross-built for 64-bit and 32-bit ARM (simulated board, GoogleTest built from its
# sources) and run under qemu-user; both must run exactly the tests of the main build, all passing.
source "$(dirname "$0")/lib.sh"
run .ci/binfmt-qemu
ctest --test-dir build -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort >build-ci/tests-host.txt
for preset in aarch64 armhf; do
  run cmake --preset "$preset"
  run cmake --build "build-$preset" -j "$jobs"
  run ctest --test-dir "build-$preset" -j "$jobs"
  ctest --test-dir "build-$preset" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort >"build-ci/tests-$preset.txt"
  run diff -u build-ci/tests-host.txt "build-ci/tests-$preset.txt"
done
