# Sourced by every gate: strict mode, the repository root as working directory, and `run`, which
# prints a command before running it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

run() {
  printf '+ %s\n' "$*"
  "$@"
}
