#!/usr/bin/env bash
# Gate: the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer (no recovery: the first
# report fails its test), then the suites that run threads under ThreadSanitizer. Which suites those
# are is the tsan test preset's label filter; each label it names must select at least one test, so a
# renamed or vanished suite fails the gate instead of leaving it with nothing to check.
source "$(dirname "$0")/lib.sh"

run cmake --preset asan
run cmake --build --preset asan -j "$jobs"
run ctest --preset asan -j "$jobs"

run cmake --preset tsan
run cmake --build --preset tsan -j "$jobs"
filter=$(/usr/bin/python3 -c '
import json
presets = json.load(open("CMakePresets.json"))["testPresets"]
print(next(p for p in presets if p["name"] == "tsan")["filter"]["include"]["label"])')
if [[ ! $filter =~ ^\^\(([a-z0-9_|]+)\)\$$ ]]; then
  echo "50-sanitizers: the tsan test preset's label filter \"$filter\" is not of the form ^(a|b|...)\$"
  exit 1
fi
IFS='|' read -r -a labels <<<"${BASH_REMATCH[1]}"
for label in "${labels[@]}"; do
  count=$(ctest --test-dir build-tsan -N -L "^$label\$" | sed -n 's/^Total Tests: //p')
  if [[ ${count:-0} -eq 0 ]]; then
    echo "50-sanitizers: the ThreadSanitizer label $label selects no test"
    exit 1
  fi
  echo "label $label: $count tests"
done
# ThreadSanitizer needs the address-space layout it was built for; high-entropy ASLR breaks it.
run setarch "$(uname -m)" -R ctest --preset tsan -j "$jobs"
