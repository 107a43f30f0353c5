#!/usr/bin/env bash
# Checks the shipped word lists: exact headers once each, LF lines, only word bytes (an entry with
# any other byte could never match), no duplicates ignoring case, and a few words users expect.
set -u
cd "${1:?repository root}" || exit 1
fail=0
for f in stx/asm.stx stx/cpp.stx stx/c.stx; do
  head -n1 "$f" | grep -qxE '\[(Keyword|Macro|Register)\]' || { echo "$f: first line is not a header"; fail=1; }
  for h in Keyword Macro Register; do
    [ "$(grep -cxF "[$h]" "$f")" = 1 ] || { echo "$f: [$h] not exactly once"; fail=1; }
  done
  grep -q $'\r' "$f" && { echo "$f: CR found"; fail=1; }
  [ -z "$(tail -c1 "$f")" ] || { echo "$f: no final LF"; fail=1; }
  bad=$(grep -vxE '\[(Keyword|Macro|Register)\]' "$f" | grep -nvxE '[A-Za-z0-9#.?_]+')
  [ -z "$bad" ] || { echo "$f: entries with non-word bytes or empty lines:"; echo "$bad"; fail=1; }
  dups=$(awk '/^\[(Keyword|Macro|Register)\]$/ {s=$0; next} {k=s tolower($0); if (seen[k]++) print s, $0}' "$f")
  [ -z "$dups" ] || { echo "$f: duplicates:"; echo "$dups"; fail=1; }
done
want() {
  local f=$1 s=$2
  shift 2
  for w in "$@"; do
    awk -v s="[$s]" -v w="$w" '/^\[(Keyword|Macro|Register)\]$/ {in_s = ($0 == s); next}
      in_s && $0 == w {found=1} END {exit !found}' "$f" || { echo "$f: $w missing from [$s]"; fail=1; }
  done
}
want stx/c.stx Keyword int _Static_assert typeof_unqual _BitInt constexpr
want stx/c.stx Macro '#include' '#elifdef' '#embed' NULL __STDC_VERSION__ SIZE_MAX va_copy EILSEQ
want stx/cpp.stx Keyword co_await consteval char8_t requires override xor_eq
want stx/cpp.stx Macro '#include' __cplusplus __has_cpp_attribute __VA_OPT__ NULL
want stx/asm.stx Keyword mov vpaddd vfmadd231ps cmovnae setpo rep repne lodsb fucomip pshufb
want stx/asm.stx Macro .model .data? proc endp db resq ptr dword
want stx/asm.stx Register eax xmm15 zmm31 r8b r15d st0 k7 cr8 rip
[ $fail = 0 ] && echo "syntax files OK"
exit $fail
