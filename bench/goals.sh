#!/usr/bin/env bash
# Measures the speed and memory goals of the command line side by side, in one run, and prints
# a Markdown table of ratios (paired runs A B A B ..., medians; see bench/paired.py):
#
#   bench/goals.sh [--tintra PATH] [--engine-bench PATH] [--runs N]
#
# - sqlite3.crlf.c to a complete page beside highlight with the same options, in four modes:
#   new or existing output, line numbers off or on;
# - the 1 MB assembly corpus beside highlight;
# - the six-line paste beside /bin/true;
# - the engine beside its copy floor (engine_bench, memory reused);
# - peak memory with line numbers on a 107 MB source (sqlite3 eleven times) and on sqlite3;
# - a batch of 150 copies of sqlite3.crlf.c on 1, 2, 4, 8 and all processors.
# Needs the inputs of bench/fetch_inputs.sh, python3 and highlight (installed when root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tintra=$root/build-bench/bin/tintra-colorize
engine_bench=$root/build-bench/bin/engine_bench
runs=3
while [ $# -gt 0 ]; do
  case $1 in
    --tintra) tintra=$(realpath "$2"); shift 2 ;;
    --engine-bench) engine_bench=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "goals: unknown argument $1" >&2; exit 2 ;;
  esac
done
inputs=$root/bench/inputs
paired=$root/bench/paired.py
[ -f "$inputs/sqlite3.crlf.c" ] || { echo "goals: run bench/fetch_inputs.sh first" >&2; exit 1; }
if ! command -v highlight >/dev/null; then
  [ "$(id -u)" = 0 ] && apt-get install -y -qq --no-install-recommends highlight time >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no Tintra.ini of the caller's

field() { python3 -c "import json,sys; print(round(json.load(sys.stdin)['$1'], ${2:-2}))"; }
row() { echo "| $1 | $2 | $3 | $4 | $5 |"; }

echo "| measurement | tintra | other | ratio (other / tintra, median of pairs) | goal |"
echo "|---|---:|---:|---:|---|"

# Before each run: no output (a new file is written) or an old one (it is replaced).
for mode in new existing; do
  for lines in off on; do
    option=(); highlight_option=()
    if [ $lines = on ]; then option=(-n); highlight_option=(-l); fi
    if [ $mode = new ]; then before_a="rm -f $work/a.htm"; before_b="rm -f $work/b.htm"
    else before_a="cp $inputs/sqlite3.crlf.c $work/a.htm"; before_b="cp $inputs/sqlite3.crlf.c $work/b.htm"; fi
    result=$("$paired" --runs "$runs" --before-a "$before_a" --before-b "$before_b" \
      --a "$tintra -q -d ${option[*]} -o $work/a.htm $inputs/sqlite3.crlf.c" \
      --b "highlight -O html --inline-css -S c ${highlight_option[*]} -i $inputs/sqlite3.crlf.c -o $work/b.htm")
    row "sqlite3.crlf.c, $mode output, line numbers $lines (highlight)" \
      "$(echo "$result" | field a_median_s 4) s" "$(echo "$result" | field b_median_s 2) s" \
      "$(echo "$result" | field ratio_b_over_a_median 0)x" ">= 300x"
  done
done

result=$("$paired" --runs "$runs" --before-a "rm -f $work/a.htm" --before-b "rm -f $work/b.htm" \
  --a "$tintra -q -d -o $work/a.htm $inputs/x86.crlf.asm" \
  --b "highlight -O html --inline-css -S asm -i $inputs/x86.crlf.asm -o $work/b.htm")
row "x86.crlf.asm, new output (highlight)" "$(echo "$result" | field a_median_s 4) s" \
  "$(echo "$result" | field b_median_s 3) s" "$(echo "$result" | field ratio_b_over_a_median 0)x" ">= 100x"

result=$("$paired" --runs 41 --a "/bin/true" --b "$tintra $inputs/paste.crlf.c")
row "paste.crlf.c to standard output (/bin/true)" "$(echo "$result" | field b_median_s 5) s" \
  "$(echo "$result" | field a_median_s 5) s" \
  "tintra / true = $(echo "$result" | field ratio_b_over_a_median 2)" "<= 1.3"

# The engine beside the floor: a plain copy of the input into a buffer of the output's size.
"$engine_bench" --reuse-memory --benchmark_filter='(Colorize|Floor)/sqlite3.crlf.c' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json \
  "$inputs/sqlite3.crlf.c" 2>/dev/null >"$work/engine.json"
python3 - "$work/engine.json" <<'PY'
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {b["run_name"]: b["real_time"] * scale[b["time_unit"]]
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
for variant in ["HTML/plain", "HTML/lines", "UBB/plain", "UBB/lines"]:
    colorize, floor = runs["Colorize/sqlite3.crlf.c/" + variant], runs["Floor/sqlite3.crlf.c/" + variant]
    goal = "<= 3x" if variant.startswith("HTML") else "<= 2x"
    print(f"| engine, sqlite3.crlf.c {variant} (copy floor) | {colorize:.2f} ms | "
          f"{floor:.2f} ms | tintra / floor = {colorize / floor:.1f} | {goal} |")
PY

for _ in 1 2 3 4 5 6 7 8 9 10 11; do cat "$inputs/sqlite3.crlf.c"; done >"$work/sqlite3x11.c"
for source in "$work/sqlite3x11.c" "$inputs/sqlite3.crlf.c"; do
  /usr/bin/time -f %M -o "$work/mem" "$tintra" -q -n -d -o "$work/m.htm" "$source"
  goal="<= 24 MB"; [ "$source" = "$work/sqlite3x11.c" ] && goal="<= 64 MB"
  row "peak memory, -n -d, $(basename "$source") ($(( $(stat -c %s "$source") / 1000000 )) MB)" \
    "$(awk '{printf "%.1f MB", $1 / 1024}' "$work/mem")" "" "" "$goal"
done
rm -f "$work/sqlite3x11.c" "$work/m.htm"

mkdir -p "$work/batch" "$work/out"
for i in $(seq 150); do ln -s "$inputs/sqlite3.crlf.c" "$work/batch/s$i.c"; done
single=
for jobs in 1 2 4 8 "$(nproc)"; do
  start=$(date +%s%N)
  "$tintra" -q -d -j "$jobs" --output-dir "$work/out" "$work"/batch/*.c
  seconds=$(awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN {printf "%.2f", ns / 1e9}')
  [ -n "$single" ] || single=$seconds
  row "150 x sqlite3.crlf.c, -j $jobs" "$seconds s" "" \
    "speed-up $(awk -v a="$single" -v b="$seconds" 'BEGIN {printf "%.1f", a / b}')x" ""
  rm -f "$work"/out/*
done
