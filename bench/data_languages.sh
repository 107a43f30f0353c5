#!/usr/bin/env bash
# Sets the data languages beside C per source byte, an old build beside a new one, and prints a
# Markdown table:
#
#   bench/data_languages.sh --old OLD/tintra-colorize --new NEW/tintra-colorize [--runs N]
#                           [--inputs DIR] [LANG ...]      (default: c c_strings cpp asm py js sh yaml)
#
# - instructions: callgrind's count of the whole program (tintra-colorize -q -d -o FILE) on the
#   1 MiB input of each language, per source byte, for each build;
# - wall time: bench/paired.py on the 8 MiB input, old and new build of that language and the new
#   build on C's 8 MiB in the same rounds (A B C A B C ...), the median of the per-round ratios:
#   new / old, and the language against C per source byte (the ratio scaled by the sizes).
# Each program runs from a fresh copy with its stx folder (see bench/goals.sh: a binary the
# linker has just written starts slower). The inputs come from bench/data_inputs.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old= new= runs=41 inputs=/tmp/speed-inputs
langs=()
while [ $# -gt 0 ]; do
  case $1 in
    --old) old=$(realpath "$2"); shift 2 ;;
    --new) new=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --inputs) inputs=$(realpath "$2"); shift 2 ;;
    -*) echo "data_languages: unknown argument $1" >&2; exit 2 ;;
    *) langs+=("$1"); shift ;;
  esac
done
[ -n "$old" ] && [ -n "$new" ] || { echo "data_languages: --old and --new are required" >&2; exit 2; }
[ ${#langs[@]} -gt 0 ] || langs=(c c_strings cpp asm py js sh yaml)
[ -f "$inputs/c.c" ] || { echo "data_languages: run bench/data_inputs.sh first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no Tintra.ini of the caller's

fresh_copy() {
  mkdir -p "$work/$2"
  cp "$1" "$work/$2/"
  if [ -d "$(dirname "$1")/stx" ]; then cp -r "$(dirname "$1")/stx" "$work/$2/"; fi
  echo "$work/$2/$(basename "$1")"
}
old=$(fresh_copy "$old" old)
new=$(fresh_copy "$new" new)

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" -q -d -o "$work/page" "$2" 2>&1 |
    sed -n 's/.*Collected : *//p'
}
input_of() { ls "$inputs/$1".* 2>/dev/null | grep -v '\.8\.' | head -n1; }
size_of() { stat -c %s "$1"; }

c1=$(input_of c) c8=$inputs/c.8.c
c_new_ir=$(instructions "$new" "$c1")
echo "| input | Ir/byte old | Ir/byte new | new / old | Ir per byte / C's | wall new / old | wall per byte / C's |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for lang in "${langs[@]}"; do
  one=$(input_of "$lang")
  [ -n "$one" ] || { echo "| $lang | no input | | | | | |"; continue; }
  eight=${one%.*}.8.${one##*.}
  old_ir=$(instructions "$old" "$one")
  new_ir=$(instructions "$new" "$one")
  wall=$(python3 "$root/bench/paired.py" --runs "$runs" \
    --a "$old -q -d -o $work/a.htm $eight" --b "$new -q -d -o $work/b.htm $eight" \
    --c "$new -q -d -o $work/c.htm $c8")
  python3 - "$lang" "$(size_of "$one")" "$(size_of "$c1")" "$(size_of "$eight")" "$(size_of "$c8")" \
    "$old_ir" "$new_ir" "$c_new_ir" "$wall" <<'EOF'
import json, sys
lang, one, c1, eight, c8 = sys.argv[1], *map(int, sys.argv[2:6])
old_ir, new_ir, c_ir = map(int, sys.argv[6:9])
wall = json.loads(sys.argv[9])
per_byte = lambda ir, size: ir / size
# C against the language in the same rounds: new C / new language, turned into language / C per byte.
against_c = (1 / wall["ratio_c_over_b_median"]) * (c8 / eight)
print("| %s | %.1f | %.1f | %.3f | %.2f | %.3f | %.2f |" % (
    lang, per_byte(old_ir, one), per_byte(new_ir, one), new_ir / old_ir,
    per_byte(new_ir, one) / per_byte(c_ir, c1), wall["ratio_b_over_a_median"], against_c))
EOF
done
