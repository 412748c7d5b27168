#!/usr/bin/env bash
# Gate: `cmake --install` of the main build, then the examples outside the tree, in C++
# (packaging/example) and in C (packaging/example-c), built against the installed package with
# find_package(TouchLcd) and with pkg-config, and run.
source "$(dirname "$0")/lib.sh"
prefix=$PWD/build-ci/package/prefix
out=build-ci/package
dev_build
run rm -rf "$out"
run cmake --install build --prefix "$prefix"

run packaging/consumers "$out" "$prefix"
