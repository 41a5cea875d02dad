#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz: a clang build with AddressSanitizer,
# UndefinedBehaviorSanitizer and coverage; each target first replays its
# corpus in tests/fuzz/corpus/<target> (seeds and every crash found), then
# fuzzes for FUZZ_SECONDS (default 50) from a scratch copy of it, with the
# random seed FUZZ_SEED (default 1, so the test command's run is repeatable;
# 0 lets libFuzzer pick one).
# A long run: FUZZ_SECONDS=1800 FUZZ_SEED=0 bash scripts/test.d/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
# scripts/test hands over its sanitizer build, which has the targets already.
build=${TOVERA_FUZZ_BUILD_DIR:-${TOVERA_BUILD_DIR:-$root/build}/fuzz}
seconds=${FUZZ_SECONDS:-50}
seed=${FUZZ_SEED:-1}
targets="fuzz_host_sequence fuzz_chunk_reader fuzz_preset_file fuzz_vst3_host_sequence
         fuzz_clap_host_sequence"
# The editor calls stay headless: no display, so no window is ever made from
# the fuzzer's made-up parent window ids.
unset DISPLAY

source scripts/clang-asan-args.sh
cmake -S "$root" -B "$build" "${clang_asan_args[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target $targets >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_target() {  # target: replays its corpus, then fuzzes from a scratch copy of it
  local target=$1
  local seeds=$root/tests/fuzz/corpus/$target
  local work=$build/work/$target
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
  echo "--- $target: replaying $(ls "$seeds" | wc -l) corpus inputs"
  "$build/tests/fuzz/$target" "$seeds"/* 2>"$work/replay.log" || { cat "$work/replay.log"; return 1; }
  echo "--- $target: fuzzing for ${seconds}s"
  cp "$seeds"/* "$work/corpus/"
  if ! "$build/tests/fuzz/$target" "$work/corpus" -max_total_time="$seconds" -seed="$seed" -timeout=10 \
      -rss_limit_mb=1024 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" 2>"$work/fuzz.log"; then
    tail -60 "$work/fuzz.log"
    echo "crash input kept in $work/artifacts: add it to $seeds once fixed"
    return 1
  fi
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|cov:' "$work/fuzz.log" | tail -3
}

# Each fuzzer runs on one core: as many targets at once as there are jobs,
# each still for the whole FUZZ_SECONDS; their reports are printed in order.
mkdir -p "$build/work"
running=()
failed=0
for target in $targets; do
  fuzz_target "$target" >"$build/work/$target.out" 2>&1 &
  running+=("$!")
  if [ "${#running[@]}" -ge "${JOBS:-2}" ]; then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
done
for pid in "${running[@]}"; do
  wait "$pid" || failed=1
done
for target in $targets; do
  cat "$build/work/$target.out"
done
exit "$failed"
