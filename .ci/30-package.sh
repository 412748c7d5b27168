#!/usr/bin/env bash
# Gate: `cmake --install` of the main build, then the example outside the tree (packaging/example)
# built against the installed package twice, with find_package(TouchLcd) and with pkg-config, and run.
source "$(dirname "$0")/lib.sh"
prefix=$PWD/build-ci/package/prefix
out=build-ci/package
dev_build
run rm -rf "$out"
run cmake --install build --prefix "$prefix"

run cmake -S packaging/example -B "$out/find-package" -DCMAKE_PREFIX_PATH="$prefix"
run cmake --build "$out/find-package" -j "$jobs"
run "$out/find-package/hello_canvas"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -r -a flags <<<"$(pkg-config --cflags --libs touchlcd)"
run g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror packaging/example/hello_canvas.cpp "${flags[@]}" \
  -o "$out/hello_canvas_pkg_config"
run "$out/hello_canvas_pkg_config"
