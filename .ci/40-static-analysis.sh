#!/usr/bin/env bash
# Gate: clang-tidy (.clang-tidy) and cppcheck (.cppcheck-suppressions) on the project's own code in
# lib/, examples/, sim/, tools/, programs/ and host/, with the compile commands of the main build;
# the generated font and icon tables are left out. Any finding fails the gate.
source "$(dirname "$0")/lib.sh"
db=build/compile_commands.json
dev_build
generated='/lib/Fonts/font[0-9A-Z]+\.cpp$|/examples/image\.cpp$'
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" |
  grep -E "^$PWD/(lib|examples|sim|tools|programs|host)/" | grep -vE "$generated" | sort -u)
echo "${#files[@]} source files"

mkdir -p build-ci
echo "+ clang-tidy -p build --quiet <files> (${jobs} at a time)"
status=0
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p build --quiet >build-ci/clang-tidy.log 2>&1 ||
  status=$?
# clang-tidy's counts of warnings it generated and suppressed in headers are no findings.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
  build-ci/clang-tidy.log || true
if ((status != 0)); then
  echo "clang-tidy: findings above"
  exit 1
fi

run cppcheck --project="$db" --enable=warning,performance,portability --std=c++20 --inline-suppr \
  --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet -j "$jobs" \
  --file-filter="lib/*" --file-filter="examples/*" --file-filter="sim/*" --file-filter="tools/*" \
  --file-filter="programs/*" --file-filter="host/*" \
  -i lib/Fonts -i lib/text/fonts -i examples/image.cpp
echo "static analysis: clean"
