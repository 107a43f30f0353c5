#!/usr/bin/env bash
# Measures the command line's speed and memory goals side by side, in one run, and prints a
# Markdown table of ratios (paired runs A B A B ..., one warm-up each, the median of the
# per-round ratios; see bench/paired.py):
#
#   bench/goals.sh [--tintra PATH] [--floor PATH] [--against PATH] [--runs N] [--earlier]
#                  [--engine-bench PATH]
#
# - sqlite3.crlf.c to a new file as an HTML page (-d), as a page with line numbers (-d -n) and
#   as UBB, each beside the floor of writing (bench/write_floor.cpp: the source mapped, a file
#   of that run's output size written through a 1 MiB buffer, no transform);
# - the six-line paste to standard output beside /bin/true;
# - peak memory of a page with line numbers from a source of about 100 MB (sqlite3 eleven
#   times), with LF, lone CR and CR LF line ends, and the time of that page from the LF and
#   the lone-CR source beside the floor (a third of the runs: each takes half a second).
# --against OLD runs a second build in the same rounds (floor, tintra, OLD, ...) and adds its
# ratios and the old / new ratio: a before and after that holds on a loaded machine.
# --earlier adds the goals of the earlier steps: highlight on sqlite3 in four modes and on the
# assembly corpus, the engine beside its copy floor, and a batch of 150 files on 1 to all
# processors (highlight is installed when run as root; about six minutes more).
# Needs the inputs of bench/fetch_inputs.sh, python3 and /usr/bin/time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tintra=$root/build-bench/bin/tintra-colorize
floor=$root/build-bench/bin/write_floor
engine_bench=$root/build-bench/bin/engine_bench
against=
runs=15
earlier=false
while [ $# -gt 0 ]; do
  case $1 in
    --tintra) tintra=$(realpath "$2"); shift 2 ;;
    --floor) floor=$(realpath "$2"); shift 2 ;;
    --against) against=$(realpath "$2"); shift 2 ;;
    --engine-bench) engine_bench=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --earlier) earlier=true; shift ;;
    *) echo "goals: unknown argument $1" >&2; exit 2 ;;
  esac
done
inputs=$root/bench/inputs
paired=$root/bench/paired.py
[ -f "$inputs/sqlite3.crlf.c" ] || { echo "goals: run bench/fetch_inputs.sh first" >&2; exit 1; }
[ -x "$floor" ] || { echo "goals: no $floor; build with -DTINTRA_BUILD_BENCH=ON" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no Tintra.ini of the caller's

# Every program runs from a fresh copy (with the stx folder beside it): a binary the linker has
# just written starts measurably slower from the page cache than a copied one (0.15-0.2 ms of a
# 1.4 ms paste here), which would count against whichever build was linked last.
fresh_copy() {
  local program=$1 into=$work/$2
  mkdir -p "$into"
  cp "$program" "$into/"
  if [ -d "$(dirname "$program")/stx" ]; then cp -r "$(dirname "$program")/stx" "$into/"; fi
  echo "$into/$(basename "$program")"
}
tintra=$(fresh_copy "$tintra" new)
floor=$(fresh_copy "$floor" floor)
if [ -n "$against" ]; then against=$(fresh_copy "$against" old); fi

field() { python3 -c "import json,sys; print(round(json.load(sys.stdin)['$1'], ${2:-2}))"; }
milliseconds() { python3 -c "import json,sys; print(f\"{json.load(sys.stdin)['$1'] * 1e3:.3g} ms\")"; }
verdict() { awk -v v="$1" -v goal="$2" 'BEGIN {print (v <= goal ? "met" : "missed")}'; }

if [ -n "$against" ]; then
  echo "| measurement | tintra | floor | tintra / floor | old build | old / floor | old / tintra | goal |"
  echo "|---|---:|---:|---:|---:|---:|---:|---|"
else
  echo "| measurement | tintra | floor | tintra / floor | goal |"
  echo "|---|---:|---:|---:|---|"
fi

# One row: $1 the label, $2 the goal for tintra / floor, $3 the floor's command, $4 the
# options of tintra before its input, $5 the input, $6 the output file of each side (removed
# before every run, so every run writes a new file; empty for standard output).
measure_row() {
  local label=$1 goal=$2 floor_command=$3 options=$4 input=$5 output=$6
  local before_a="" before_b="" before_c="" tintra_output="" old_output=""
  if [ -n "$output" ]; then
    before_a="rm -f $work/floor.out"; before_b="rm -f $work/$output"; before_c="rm -f $work/old.$output"
    tintra_output="-o $work/$output"; old_output="-o $work/old.$output"
  fi
  local third=()
  if [ -n "$against" ]; then
    third=(--c "$against $options $old_output $input" --before-c "$before_c")
  fi
  local result
  result=$("$paired" --runs "$runs" --a "$floor_command" --before-a "$before_a" \
    --b "$tintra $options $tintra_output $input" --before-b "$before_b" "${third[@]}")
  local ratio
  ratio=$(echo "$result" | field ratio_b_over_a_median 2)
  local cells="| $label | $(echo "$result" | milliseconds b_median_s) | $(echo "$result" | milliseconds a_median_s) | ${ratio}x"
  if [ -n "$against" ]; then
    cells+=" | $(echo "$result" | milliseconds c_median_s) | $(echo "$result" | field ratio_c_over_a_median 2)x"
    cells+=" | $(echo "$result" | field ratio_c_over_b_median 2)"
  fi
  echo "$cells | <= ${goal}x: $(verdict "$ratio" "$goal") |"
}

# The floor writes as many bytes as tintra does in that mode, so the output is measured first.
sqlite=$inputs/sqlite3.crlf.c
for mode in "-d" "-d -n" "--dialect ubb"; do
  "$tintra" -q $mode -o "$work/size.out" "$sqlite"
  bytes=$(stat -c %s "$work/size.out")
  rm -f "$work/size.out"
  measure_row "sqlite3.crlf.c to a new file, \`$mode\` ($((bytes / 1000)) KB)" 1.5 \
    "$floor $sqlite $work/floor.out $bytes" "-q $mode" "$sqlite" page.out
done

# The paste goes to standard output, as a snippet for the clipboard; the floor is a process
# that does nothing.
saved_runs=$runs
runs=$((runs * 3))
measure_row "paste.crlf.c (six lines) to standard output, floor /bin/true" 1.2 /bin/true \
  "" "$inputs/paste.crlf.c" ""
runs=$saved_runs

# Peak memory: a page with line numbers from a source of about 100 MB, with each kind of line
# end (the lone CRs made from the LF form).
for form in "" .cr .crlf; do
  big=$work/sqlite3x11$form.c
  case $form in
    .cr) for _ in 1 2 3 4 5 6 7 8 9 10 11; do tr '\n' '\r' <"$inputs/sqlite3.c"; done >"$big" ;;
    *) for _ in 1 2 3 4 5 6 7 8 9 10 11; do cat "$inputs/sqlite3$form.c"; done >"$big" ;;
  esac
  case $form in .cr) ends="CR" ;; .crlf) ends="CR LF" ;; *) ends="LF" ;; esac
  # The lone line ends are read through a window made as it is read: its time beside the
  # floor (and the old build's, which copied the text).
  if [ "$form" != .crlf ]; then
    "$tintra" -q -d -n -o "$work/size.out" "$big"
    bytes=$(stat -c %s "$work/size.out")
    rm -f "$work/size.out"
    saved_runs=$runs
    runs=$(( (runs + 2) / 3 ))
    measure_row "sqlite3 eleven times, $ends, to a new file, \`-d -n\` ($((bytes / 1000000)) MB)" 1.5 \
      "$floor $big $work/floor.out $bytes" "-q -d -n" "$big" page.out
    runs=$saved_runs
  fi
  label="peak memory, \`-d -n\`, sqlite3 eleven times, $ends ($(($(stat -c %s "$big") / 1000000)) MB)"
  /usr/bin/time -f %M -o "$work/mem" "$tintra" -q -d -n -o "$work/m.htm" "$big"
  peak=$(awk '{printf "%.1f", $1 / 1024}' "$work/mem")
  rm -f "$work/m.htm"
  cells="| $label | $peak MB | | "
  if [ -n "$against" ]; then
    /usr/bin/time -f %M -o "$work/mem" "$against" -q -d -n -o "$work/m.htm" "$big"
    cells+=" | $(awk '{printf "%.1f MB", $1 / 1024}' "$work/mem") | | "
    rm -f "$work/m.htm"
  fi
  echo "$cells | <= 16 MB: $(verdict "$peak" 16) |"
  rm -f "$big"
done

$earlier || exit 0

# The earlier steps' goals; highlight takes seconds a run, so fewer rounds.
runs=3
echo
if ! command -v highlight >/dev/null; then
  [ "$(id -u)" = 0 ] && apt-get install -y -qq --no-install-recommends highlight time >/dev/null
fi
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
