#!/usr/bin/env bash
# Gate: the main build (the dev preset, in build/) with warnings as errors, then every suite.
source "$(dirname "$0")/lib.sh"
dev_build
run ctest --preset dev -j "$jobs"
