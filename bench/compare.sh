#!/usr/bin/env bash
# Times tintra-colorize beside other highlighters, as whole processes on the same inputs.
#
#   bench/compare.sh [--tintra PATH] [--runs N] [--line-numbers] [INPUT...]
#
# INPUT defaults to the CR LF files of bench/fetch_inputs.sh (only CR LF is a line break for
# tintra, so those are the forms every tool sees the same lines in). Every tool writes a complete
# HTML page with inline colours where it can (bat writes ANSI colours only); "cat" to /dev/null
# and a plain file copy show the floor. Prints a Markdown table on standard output: the median
# wall time of N runs (fewer for a tool whose first run is slow), throughput, the peak resident
# memory and the time relative to tintra on the same input.
#
# tintra-colorize is found from --tintra, else $TINTRA_COLORIZE, else build/bin in this tree.
# Missing peers are installed from Debian's packages when running as root; otherwise skipped.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tintra=${TINTRA_COLORIZE:-$root/build/bin/tintra-colorize}
runs=5
line_numbers=0
inputs=()

usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit "${1:-0}"; }

while [ $# -gt 0 ]; do
  case $1 in
    --tintra) tintra=${2:?--tintra needs a path}; shift 2 ;;
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --line-numbers) line_numbers=1; shift ;;
    -h | --help) usage 0 ;;
    -*) echo "compare: unknown option $1" >&2; usage 2 ;;
    *) inputs+=("$(realpath "$1")"); shift ;;
  esac
done
if [ ${#inputs[@]} -eq 0 ]; then
  for name in sqlite3.crlf.c x86.crlf.asm gb2312.crlf.c paste.crlf.c; do
    if [ -f "$root/bench/inputs/$name" ]; then inputs+=("$root/bench/inputs/$name"); fi
  done
fi
[ ${#inputs[@]} -gt 0 ] || { echo "compare: no inputs; run bench/fetch_inputs.sh first" >&2; exit 1; }

log() { echo "compare: $*" >&2; }
# The runs happen in a scratch folder, so a relative path must be made absolute now.
if [ -e "$tintra" ]; then tintra=$(realpath "$tintra"); fi

# ---------------------------------------------------------------- the tools

bat_program() { command -v batcat || command -v bat || true; }
pygmentize_program() { [ -x /usr/bin/pygmentize ] && echo /usr/bin/pygmentize || command -v pygmentize || true; }

install_missing() {
  local packages=()
  [ -x /usr/bin/time ] || packages+=(time)
  command -v highlight >/dev/null || packages+=(highlight)
  command -v source-highlight >/dev/null || packages+=(source-highlight)
  [ -n "$(pygmentize_program)" ] || packages+=(python3-pygments)
  [ -n "$(bat_program)" ] || packages+=(bat)
  [ ${#packages[@]} -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then
    log "installing ${packages[*]}"
    apt-get install -y --no-install-recommends "${packages[@]}" >&2 \
      || { apt-get update >&2 && apt-get install -y --no-install-recommends "${packages[@]}" >&2; } \
      || log "could not install ${packages[*]}; those tools are skipped"
  else
    log "missing ${packages[*]} (not root, so not installed); those tools are skipped"
  fi
}

available() {
  case $1 in
    tintra) [ -x "$tintra" ] ;;
    highlight | source-highlight) command -v "$1" >/dev/null ;;
    pygmentize) [ -n "$(pygmentize_program)" ] ;;
    bat) [ -n "$(bat_program)" ] ;;
    cat | copy) true ;;
  esac
}

version_of() {
  case $1 in
    tintra) "$tintra" --version 2>&1 | head -n1 | awk '{print $NF}' ;;
    highlight) highlight --version | grep -m1 -o '[0-9][0-9.]*' | head -n1 ;;
    source-highlight) source-highlight --version | head -n1 | awk '{print $3}' ;;
    pygmentize) "$(pygmentize_program)" -V | awk '{print $3}' | tr -d , ;;
    bat) "$(bat_program)" --version | awk '{print $2}' ;;
    cat | copy) cat --version | head -n1 | awk '{print "coreutils " $NF}' ;;
  esac
}

label_of() {
  case $1 in
    bat) echo "bat (ANSI)" ;;
    cat) echo "cat > /dev/null (floor)" ;;
    copy) echo "cp (floor)" ;;
    *) echo "$1" ;;
  esac
}

# Sets the array `cmd` to the command line that turns $2 (language $3: c or asm) into $4.
# Tools that only write to standard output get $4 as their standard output instead.
command_for() {
  local tool=$1 input=$2 lang=$3 output=$4
  case $tool in
    tintra)
      cmd=("$tintra" -q -d -o "$output" "$input")
      if [ $line_numbers = 1 ]; then cmd+=(-n); fi ;;
    highlight)
      cmd=(highlight -O html --inline-css -S "$lang" -i "$input" -o "$output")
      if [ $line_numbers = 1 ]; then cmd+=(-l); fi ;;
    source-highlight)
      cmd=(source-highlight -s "$lang" -f html --doc -i "$input" -o "$output")
      if [ $line_numbers = 1 ]; then cmd+=(-n); fi ;;
    pygmentize)
      local lexer=c options=full,noclasses
      if [ "$lang" = asm ]; then lexer=nasm; fi
      if [ $line_numbers = 1 ]; then options+=,linenos=inline; fi
      cmd=("$(pygmentize_program)" -l "$lexer" -f html -O "$options" -o "$output" "$input") ;;
    bat)
      local lexer=c style=plain
      if [ "$lang" = asm ]; then lexer=nasm; fi
      if [ $line_numbers = 1 ]; then style=numbers; fi
      cmd=("$(bat_program)" --color=always --paging=never --style="$style" -l "$lexer" "$input") ;;
    cat) cmd=(cat "$input") ;;
    copy) cmd=(cp "$input" "$output") ;;
  esac
}

# ---------------------------------------------------------------- measuring

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A stray Tintra.ini in the caller's folder would change tintra's output; the peers read none.
cd "$work"

# One run; prints "seconds peak_kb output_bytes", or returns 1 when the tool failed.
run_once() {
  local tool=$1 input=$2 lang=$3 out=$work/out.html stdout=$work/out.stdout
  rm -f "$out" "$stdout"
  command_for "$tool" "$input" "$lang" "$out"
  local sink=$stdout
  if [ "$tool" = cat ]; then sink=/dev/null; fi
  local start end
  start=$(date +%s%N)
  if ! /usr/bin/time -f %M -o "$work/mem" "${cmd[@]}" >"$sink" 2>"$work/err"; then
    log "$tool failed on $(basename "$input"): $(tail -n2 "$work/err" | tr '\n' ' ')"
    return 1
  fi
  end=$(date +%s%N)
  local bytes=0
  if [ -f "$out" ]; then bytes=$(stat -c %s "$out"); fi
  if [ "$sink" = "$stdout" ]; then bytes=$((bytes + $(stat -c %s "$stdout"))); fi
  echo "$(((end - start) / 1000)) $(tail -n1 "$work/mem") $bytes"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Prints "median_us peak_kb output_bytes runs" for one tool on one input.
measure() {
  local tool=$1 input=$2 lang=$3 times=() peak=0 bytes=0 n=$runs us kb
  for ((i = 0; i < n; i++)); do
    local result
    result=$(run_once "$tool" "$input" "$lang") || return 1
    read -r us kb bytes <<<"$result"
    times+=("$us")
    if ((kb > peak)); then peak=$kb; fi
    # A slow first run says enough: keep the whole comparison within minutes.
    if ((i == 0 && us > 30000000)); then n=1; elif ((i == 0 && us > 5000000 && n > 3)); then n=3; fi
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $peak $bytes ${#times[@]}"
}

# ---------------------------------------------------------------- the table

install_missing
tools=(tintra highlight source-highlight pygmentize bat cat copy)
declare -A version
for tool in "${tools[@]}"; do
  if available "$tool"; then version[$tool]=$(version_of "$tool" || true); version[$tool]=${version[$tool]:-?}; else log "$tool not found; skipped"; fi
done

mode="HTML document, line numbers off"
if [ $line_numbers = 1 ]; then mode="HTML document, line numbers on"; fi
echo "Mode: $mode. Median wall time of up to $runs runs per tool; peak = maximum resident set size."
echo
echo "| tool | version | input | size | median s | MB/s | peak MB | output MB | runs | time / tintra |"
echo "|---|---|---|---:|---:|---:|---:|---:|---:|---:|"
for input in "${inputs[@]}"; do
  lang=c
  case ${input,,} in *.asm | *.nas | *.inc) lang=asm ;; esac
  size=$(stat -c %s "$input")
  tintra_us=
  for tool in "${tools[@]}"; do
    [ -n "${version[$tool]:-}" ] || continue
    log "$tool on $(basename "$input")"
    if ! result=$(measure "$tool" "$input" "$lang"); then
      echo "| $(label_of "$tool") | ${version[$tool]} | $(basename "$input") | | failed | | | | | |"
      continue
    fi
    read -r us kb bytes count <<<"$result"
    if [ "$tool" = tintra ]; then tintra_us=$us; fi
    awk -v label="$(label_of "$tool")" -v ver="${version[$tool]}" -v name="$(basename "$input")" \
      -v size="$size" -v us="$us" -v kb="$kb" -v bytes="$bytes" -v count="$count" \
      -v base="$tintra_us" 'BEGIN {
        s = us / 1e6
        rate = s > 0 ? sprintf(size / 1e6 / s >= 10 ? "%.0f" : "%.3g", size / 1e6 / s) : "-"
        ratio = base > 0 ? sprintf("%.2f", us / base) : "-"
        shown = size >= 1e6 ? sprintf("%.2f MB", size / 1e6) : \
                size >= 1e3 ? sprintf("%.0f KB", size / 1e3) : sprintf("%d B", size)
        printf "| %s | %s | %s | %s | %.4f | %s | %.1f | %.3f | %d | %s |\n",
               label, ver, name, shown, s, rate, kb / 1024, bytes / 1e6, count, ratio
      }'
  done
done
