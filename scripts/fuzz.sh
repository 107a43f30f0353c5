#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its seed corpus. A crash, a failed
# property, a leak, a hang (10 s per input) or more than 2 GB of memory fails the run; the input
# is kept under build-fuzz/findings/ for replay with `build-fuzz/fuzz/TARGET FILE`.
#
#   scripts/fuzz.sh                    a fixed seed and a fixed number of inputs per target, so
#                                      that a run that passed passes again (what CI runs)
#   scripts/fuzz.sh --explore SECONDS  a fresh seed, for SECONDS per target: the way to find new
#                                      faults; add what it finds to fuzz/corpus/ once mended
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit_flags=()
case "${1:-}" in
  "") ;;
  --explore) limit_flags=(-max_total_time="${2:?usage: scripts/fuzz.sh --explore SECONDS}") ;;
  *) echo "usage: scripts/fuzz.sh [--explore SECONDS]" >&2; exit 2 ;;
esac
build_dir=$root/build-fuzz
"$root/scripts/build.sh" "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DTINTRA_BUILD_GUI=OFF \
  -DTINTRA_BUILD_TESTS=OFF -DTINTRA_BUILD_FUZZ=ON

# Inputs per target in the fixed run: from a few seconds to half a minute each, depending on
# the machine's load (INI writes a file per input, so it gets the fewest).
declare -A fixed_runs=([fuzz_colorize]=40000 [fuzz_syntax_file]=300000 [fuzz_ini]=40000)

findings=$build_dir/findings
mkdir -p "$findings"
for target in fuzz_colorize fuzz_syntax_file fuzz_ini; do
  flags=("${limit_flags[@]}")
  ((${#flags[@]})) || flags=(-seed=1 -runs="${fixed_runs[$target]}")
  # New inputs go to a scratch folder; the committed seed corpus is only read.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  log=$findings/$target.log
  echo "== $target: ${flags[*]}"
  if ! "$build_dir/fuzz/$target" "${flags[@]}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$root/fuzz/tintra.dict" -artifact_prefix="$findings/$target-" \
    -print_final_stats=1 "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    echo "$target found a fault; the input is in $findings" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 3 "$log"
  rm -rf "$work"
done
