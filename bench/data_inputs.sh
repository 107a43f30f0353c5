#!/usr/bin/env bash
# Makes the inputs that set the data languages beside C: 1 MiB of real text of each language,
# as this machine ships it, and an 8 MiB form of each (the 1 MiB file eight times).
#
#   bench/data_inputs.sh [OUT_DIR]      (default /tmp/speed-inputs)
#
# Writes OUT_DIR/LANG.EXT and OUT_DIR/LANG.8.EXT for
#   c      every .c on the machine whose strings the built-in rules read as C does: none holds an
#          escaped quote \" (the rules close a string at any ", so after one code and strings
#          change places), there is no '"' and no raw string R"(...)
#   c_strings  the earlier C input: every .c without the three bytes '"' (with them the rules read
#          the rest of a file as a string); to the rules 83 % of it is string, a bulk copy
#   cpp    the same C, as .cpp
#   asm    bench/inputs/x86.asm (bench/fetch_inputs.sh), repeated up to the size
#   py     /usr/lib/python3.11/*.py
#   sh     the shell scripts on the machine (*.sh)
#   js     the JavaScript of tests/readers/node_modules (npm ci there)
#   yaml   the Google Cloud SDK's YAML (/usr/lib/google-cloud-sdk)
#   hs     the Hugs libraries, when bench/agreement has unpacked them into /tmp/tintra-agreement
# Files are taken whole in byte order of their paths (LC_ALL=C), up to 1 MiB (see make_input).
# A language with no files here is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/speed-inputs}
size=1048576
mkdir -p "$out"
export LC_ALL=C

# Paths the other languages' copies live under, kept out so the sample is the machine's own.
system_find() {
  find / -xdev \( -path /proc -o -path /sys -o -path /work -o -path /tmp -o -path /root \) -prune \
    -o -type f "$@" -print 2>/dev/null | sort
}

# Concatenates the files named on standard input (one per line), whole, in their order: a file
# that would take the total past the size is passed over and the next ones tried, so no file is
# cut (a minified script is one long line: cutting at the last line end before the size would
# drop all of it). The list is repeated while all of it fits.
make_input() {
  local name=$1 list total before skipped file length
  list=$(mktemp)
  cat >"$list"
  if [ ! -s "$list" ]; then echo "data_inputs: no files for $name, skipped" >&2; rm -f "$list"; return 0; fi
  : >"$out/$name"
  total=0
  while :; do
    skipped=0 before=$total
    while IFS= read -r file; do
      length=$(stat -L -c %s "$file")
      # A file without a final line end would join its last line to the next file's first.
      [ -z "$(tail -c1 "$file")" ] || length=$((length + 1))
      [ $((total + length)) -le "$size" ] || { skipped=1; continue; }
      cat "$file" >>"$out/$name"
      [ -z "$(tail -c1 "$file")" ] || echo >>"$out/$name"
      total=$((total + length))
    done <"$list"
    # Once a file did not fit the input is as full as whole files make it.
    [ "$skipped" = 0 ] && [ "$total" -gt "$before" ] || break
  done
  rm -f "$list"
  local base=${name%.*} ext=${name##*.}
  for _ in 1 2 3 4 5 6 7 8; do cat "$out/$name"; done >"$out/$base.8.$ext"
  echo "$out/$name: $(stat -c %s "$out/$name") bytes"
}

system_find -name '*.c' | while IFS= read -r f; do grep -qF "'\"'" "$f" || echo "$f"; done \
  | make_input c_strings.c
system_find -name '*.c' | while IFS= read -r f; do
  grep -qF -e "'\"'" -e '\"' "$f" || grep -qE '(^|[^A-Za-z0-9_])(u8|u|U|L)?R"' "$f" || echo "$f"
done | make_input c.c
cp "$out/c.c" "$out/cpp.cpp"
cp "$out/c.8.c" "$out/cpp.8.cpp"
[ -f "$root/bench/inputs/x86.asm" ] && echo "$root/bench/inputs/x86.asm" | make_input asm.asm
ls /usr/lib/python3.11/*.py 2>/dev/null | make_input py.py
system_find -name '*.sh' | make_input sh.sh
[ -d "$root/tests/readers/node_modules" ] &&
  find "$root/tests/readers/node_modules" -type f -name '*.js' | sort | make_input js.js
[ -d /usr/lib/google-cloud-sdk ] &&
  find /usr/lib/google-cloud-sdk -type f -name '*.yaml' | sort | make_input yaml.yaml
[ -d /tmp/tintra-agreement/deb-libhugs-base-bundled ] &&
  find /tmp/tintra-agreement/deb-libhugs-base-bundled -type f -name '*.hs' | sort | make_input hs.hs
exit 0
