#!/usr/bin/env bash
# Gate: the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer (no recovery: the first
# report fails its test), then the suites that run threads (the simulated board's interrupt thread,
# the drivers' hand-off to it, the demo) under ThreadSanitizer.
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run cmake --preset asan
run cmake --build build-asan -j "$jobs"
run ctest --test-dir build-asan -j "$jobs"

# Suites by label (each suite is labelled with its executable's name).
tsan_labels='demo|drivers|board|sim|interrupt|^touch$|present_test'
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
run cmake --preset tsan
run cmake --build build-tsan -j "$jobs"
# ThreadSanitizer needs the address-space layout it was built for; high-entropy ASLR breaks it.
run setarch "$(uname -m)" -R ctest --test-dir build-tsan -L "$tsan_labels" -j "$jobs" --no-tests=error
