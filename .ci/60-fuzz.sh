#!/usr/bin/env bash
# Gate: the libFuzzer targets (fuzz/) built with clang, ASan and UBSan, each run for a minute from its
# seed corpus and past findings, both at once. A crash, leak, sanitizer report or hang fails the gate;
# the input is left in build-fuzz/findings/ (copy it to fuzz/regressions/<target>/ as a regression).
source "$(dirname "$0")/lib.sh"
# The targets are the fuzz build preset's (fuzz_<name>).
mapfile -t targets < <(/usr/bin/python3 -c '
import json
presets = json.load(open("CMakePresets.json"))["buildPresets"]
print("\n".join(t.removeprefix("fuzz_") for t in next(p for p in presets if p["name"] == "fuzz")["targets"]))')
((${#targets[@]} > 0)) || { echo "60-fuzz: the fuzz build preset names no targets"; exit 1; }
seconds=${LCD_FUZZ_SECONDS:-60}

run cmake --preset fuzz
run cmake --build --preset fuzz -j "$jobs"
run rm -rf build-fuzz/findings build-fuzz/corpus
pids=()
for t in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the committed seeds and regressions are only read.
  mkdir -p "build-fuzz/corpus/$t" build-fuzz/findings
  inputs=("build-fuzz/corpus/$t" "fuzz/corpus/$t")
  if [[ -d fuzz/regressions/$t ]]; then inputs+=("fuzz/regressions/$t"); fi
  command=(build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -close_fd_mask=3
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "${inputs[@]}")
  printf '+ %s > build-fuzz/fuzz_%s.log &\n' "${command[*]}" "$t"
  "${command[@]}" >"build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "--- fuzz_$t: clean"
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done )' "build-fuzz/fuzz_$t.log" || true
  else
    status=1
    echo "--- fuzz_$t: FAILED"
    tail -n 60 "build-fuzz/fuzz_$t.log"
    ls -l build-fuzz/findings/
  fi
done
exit "$status"
