#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus:
# scripts/fuzz.sh [SECONDS_PER_TARGET] (default 30). A crash, a failed property, a leak, a hang
# (10 s per input) or more than 2 GB of memory fails the run; the input is kept under
# build-fuzz/findings/ for replay with `build-fuzz/fuzz/TARGET FILE`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build_dir=$root/build-fuzz
"$root/scripts/build.sh" "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DTINTRA_BUILD_GUI=OFF \
  -DTINTRA_BUILD_TESTS=OFF -DTINTRA_BUILD_FUZZ=ON

findings=$build_dir/findings
mkdir -p "$findings"
for target in fuzz_colorize fuzz_syntax_file fuzz_ini; do
  # New inputs go to a scratch folder; the committed seed corpus is only read.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  log=$findings/$target.log
  echo "== $target: $seconds s"
  if ! "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$root/fuzz/tintra.dict" -artifact_prefix="$findings/$target-" \
    -print_final_stats=1 "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    echo "$target found a fault; the input is in $findings" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 3 "$log"
  rm -rf "$work"
done
