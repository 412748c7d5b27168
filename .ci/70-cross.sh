#!/usr/bin/env bash
# Gate: the suite cross-built for 64-bit and 32-bit ARM (simulated board, GoogleTest built from its
# sources) and run under qemu-user. Each must give the results of the main build: the same tests,
# each passed or skipped alike.
source "$(dirname "$0")/lib.sh"
# The simulator's live window needs SDL2 and the Python package Python's headers, neither installed for
# the targets: the window test is skipped there and the Python suite not built, so both are left out
# of the comparison.
host_only='^(sim_window_drag|python_package) '

# "<test> <run|fail|notrun>" for each test of a run's JUnit file.
results() {
  sed -n 's/^[[:space:]]*<testcase name="\([^"]*\)".* status="\([a-z]*\)".*/\1 \2/p' "$1" | grep -v -E "$host_only" | sort
}

run .ci/binfmt-qemu
mkdir -p build-ci
dev_build
run ctest --preset dev -j "$jobs" --output-junit "$PWD/build-ci/results-host.xml" >/dev/null
results build-ci/results-host.xml >build-ci/results-host.txt
for preset in aarch64 armhf; do
  run cmake --preset "$preset"
  run cmake --build --preset "$preset" -j "$jobs"
  run ctest --preset "$preset" -j "$jobs" --output-junit "$PWD/build-ci/results-$preset.xml"
  results "build-ci/results-$preset.xml" >"build-ci/results-$preset.txt"
  run diff -u build-ci/results-host.txt "build-ci/results-$preset.txt"
  echo "$preset: $(wc -l <"build-ci/results-$preset.txt") results identical to the host's"
done
