#!/usr/bin/env bash
# Gate: the suite cross-built for 64-bit and 32-bit ARM (simulated board, GoogleTest built from its
# sources) and run under qemu-user. Each must give the results of the main build: the same tests,
# each passed or skipped alike.
source "$(dirname "$0")/lib.sh"
# Left out of the comparison, as the cross builds do not have them: the simulator's live window (SDL2
# is not installed for the targets, so its test is skipped there), the Python suite (no Python
# headers for the targets), the check that no test program loads SDL2 (ldd reads host programs
# only), lcd-panel's tests against a broker (libmosquitto is not installed for the targets, so
# the panel is not built there) and the documentation's (its commands and pictures are the host's).
host_only='^(sim_window_drag|python_package|sim_tests_load_no_sdl|panel_mqtt|docs_blocks_[A-Za-z0-9_-]+|docs_pictures) '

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
