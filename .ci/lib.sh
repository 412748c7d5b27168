# Sourced by every gate: strict mode, the repository root as working directory, the number of jobs
# (every core, or LCD_JOBS), `run`, which
# prints a command before running it, and `dev_build`, which brings the main build (the dev preset,
# in build/) up to date for the gates that start from it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${LCD_JOBS:-$(nproc)}
export CTEST_OUTPUT_ON_FAILURE=1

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
