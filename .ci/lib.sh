# Sourced by every gate: strict mode, the repository root as working directory, the number of jobs
# (every core, or LCD_JOBS), `run`, which
# prints a command before running it, and `dev_build`, which brings the main build (the dev preset,
# in build/) up to date for the gates that start from it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${LCD_JOBS:-$(nproc)}
export CTEST_OUTPUT_ON_FAILURE=1

# Every configure of every gate compiles through ccache when it is there (install-deps puts it
# there), with its cache outside the clone so that the next run on this machine reuses it. The base
# folder makes hits independent of where the clone is.
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/touchlcd/ccache}
  export CCACHE_BASEDIR=$PWD
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

run() {
  printf '+ %s\n' "$*"
  "$@"
}

# The main build, with warnings as errors, as 10-build-test makes it; after that gate it is only
# checked, and a gate run on its own builds it first.
dev_build() {
  run cmake --preset dev -DLCD_WERROR=ON ${LCD_CMAKE_ARGS:-}
  run cmake --build --preset dev -j "$jobs"
}
