#!/usr/bin/env bash
# Gate: the public headers and libraries from C. tests/c_api/c_api.c includes every public header and
# calls into each library; it is compiled as C11 with gcc against the installed package (pkg-config)
# and run.
source "$(dirname "$0")/lib.sh"
prefix=$PWD/build-ci/c-api/prefix
dev_build
run rm -rf build-ci/c-api
run cmake --install build --prefix "$prefix"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -r -a flags <<<"$(pkg-config --cflags --libs touchlcd)"
run gcc -std=c11 -Wall -Wextra -Wpedantic -Werror tests/c_api/c_api.c "${flags[@]}" -o build-ci/c-api/c_api
(cd build-ci/c-api && run ./c_api)
echo "c_api: passed"
