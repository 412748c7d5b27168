#!/usr/bin/env bash
# Gate: the documentation site built in strict mode (a broken link or a missing page fails), with the
# C API reference from the installed headers, then every runnable block of README.md and docs/ run
# on the simulator, the pictures in docs/ checked to be current (the docs tests).
source "$(dirname "$0")/lib.sh"
dev_build
run scripts/docs
run ctest --preset dev -L docs -j "$jobs"
