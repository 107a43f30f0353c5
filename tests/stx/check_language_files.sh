#!/usr/bin/env bash
# Checks the syntax files that describe a language of their own ([Language] before the words):
# only known keys, markers of 1 to 8 bytes, strings and regular expressions with a closer and
# known options, a label, each word header once, entries made of the language's word bytes only,
# sorted, no duplicates (ignoring case where the language ignores it), and no extension or
# interpreter claimed by two files.
set -u
cd "${1:?repository root}" || exit 1
fail=0
claims=$(mktemp)
trap 'rm -f "$claims"' EXIT
for f in stx/*.stx; do
  grep -qxF '[Language]' "$f" || continue
  grep -q $'\r' "$f" && { echo "$f: CR found"; fail=1; }
  [ -z "$(tail -c1 "$f")" ] || { echo "$f: no final LF"; fail=1; }
  for h in Keyword Macro Register; do
    [ "$(grep -cxF "[$h]" "$f")" = 1 ] || { echo "$f: [$h] not exactly once"; fail=1; }
  done
  awk -v f="$f" -v claims="$claims" '
    function problem(text) { printf "%s:%d: %s\n", f, NR, text; bad = 1 }
    function marker(m) { if (length(m) < 1 || length(m) > 8) problem("marker \"" m "\" not 1 to 8 bytes") }
    /^\[(Keyword|Macro|Register)\]$/ {
      if (!language) problem("word header before [Language]")
      section = $0; words = 1; previous = ""; next
    }
    words {
      if ($0 == "") { problem("empty line in " section); next }
      if ($0 !~ ("^[A-Za-z0-9_" extra "]+$")) problem("\"" $0 "\" holds a byte that is no word byte")
      key = (cs ? $0 : tolower($0))
      if (seen[section, key]++) problem("\"" $0 "\" twice in " section)
      if (previous != "" && (tolower(previous) > tolower($0) || (tolower(previous) == tolower($0) && previous > $0)))
        problem("\"" $0 "\" not in order after \"" previous "\"")
      previous = $0; next
    }
    $0 == "[Language]" { language = 1; next }
    /^[ \t]*(;|$)/ { next }
    !language { next }
    {
      eq = index($0, "=")
      if (!eq) { problem("not Key=Value"); next }
      k = tolower($0); sub(/^[ \t]+/, "", k); k = substr(k, 1, index(k, "=") - 1); sub(/[ \t]+$/, "", k)
      v = substr($0, eq + 1); sub(/^[ \t]+/, "", v); sub(/[ \t]+$/, "", v)
      n = split(v, item, /[ ]+/)
      if (k == "label") label = v
      else if (k == "casesensitive") { if (v != "0" && v != "1") problem("CaseSensitive is not 0 or 1"); cs = (v == "1") }
      else if (k == "nestedcomments") { if (v != "0" && v != "1") problem("NestedComments is not 0 or 1") }
      else if (k == "wordbytes") { extra = v; gsub(/[]\\^-]/, "\\\\&", extra) }
      else if (k == "linecomment") {
        for (i = 2; i <= n; i++)
          if (item[i] != "afterblank" && item[i] != "linestart" && item[i] != "commandstart" && item[i] != "anyafter" && item[i] !~ /^(notafter|commandstart|commandprefix)=[^ ]+$/)
            problem("LineComment takes one marker and afterblank, linestart, commandstart[=], commandprefix=, anyafter or notafter=")
        marker(item[1])
      }
      else if (k == "blockcomment") {
        if (n < 2) problem("BlockComment without a closer")
        for (i = 3; i <= n; i++) if (item[i] != "levels" && item[i] != "nested") problem("BlockComment takes an opener, a closer, levels and nested")
        marker(item[1]); marker(item[2])
      }
      else if (k == "string") {
        if (n < 2) problem("String without a closer")
        marker(item[1]); marker(item[2])
        for (i = 3; i <= n; i++)
          if (item[i] !~ /^(noescape|multiline|doubled|levels|char|escape=(.|[!-~][!-~]|[!-~][!-~][!-~]|[!-~][!-~][!-~][!-~])|continued=.|prefix=[A-Za-z$@]+|(code)?hole=[^ ]*[[({]|holeprefix=[A-Za-z$@]+|format=.|(code)?var=.|codevar=..|codeargs=.|after=[^ ]+|notafter=[^ ]+|notbefore=[^ ]+|notafterword)$/) problem("unknown option \"" item[i] "\"")
      }
      else if (k == "regex") {
        if (n < 2) problem("Regex without a closer")
        marker(item[1]); marker(item[2])
        for (i = 3; i <= n; i++)
          if (item[i] !~ /^(spaced|after=[^ ]+|words=[^ ]+)$/) problem("unknown option \"" item[i] "\"")
      }
      else if (k == "heredoc") {
        marker(item[1])
        for (i = 2; i <= n; i++)
          if (item[i] !~ /^(indented|blanks|trail|indent=[^ ]+)$/) problem("unknown option \"" item[i] "\"")
      }
      else if (k == "quoteoperator") {
        for (i = 1; i <= n; i++)
          if (item[i] != "twoparts" && item[i] != "flags") marker(item[i])
      }
      else if (k == "symbol") {
        for (i = 2; i <= n; i++) if (item[i] != "anyword") problem("unknown option \"" item[i] "\"")
        marker(item[1])
      }
      else if (k == "codeescape") { if (length(v) != 1) problem("CodeEscape is one byte") }
      else if (k == "sectionheader") { if (n != 2) problem("SectionHeader takes an opener and a closer"); marker(item[1]); marker(item[2]) }
      else if (k == "keyvalue") { for (i = 1; i <= n; i++) if (length(item[i]) != 1) problem("KeyValue separators are single bytes") }
      else if (k == "continuedvalues") { if (v != "0" && v != "1") problem("ContinuedValues is not 0 or 1") }
      else if (k == "wordmark") {
        if (n < 2 || n > 3 || tolower(item[2]) !~ /^(keyword|macro|register)$/ || (n == 3 && item[3] != "anywhere")) problem("WordMark takes a marker, keyword, macro or register, and anywhere")
        marker(item[1])
      }
      else if (k == "wordlabel") marker(v)
      else if (k == "blocktext") { for (i = 1; i <= n; i++) if (item[i] !~ /^after=[^ ]+$/) marker(item[i]) }
      else if (k == "argumentlist") {
        if (n < 2 || length(item[1]) != 1 || length(item[2]) != 1 || item[1] == item[2]) problem("ArgumentList takes two different bracket bytes")
        for (i = 3; i <= n; i++)
          if (item[i] != "exactwords" && item[i] !~ /^hole=[^ ]*[[({]$/) problem("unknown option \"" item[i] "\"")
      }
      else if (k == "capitalizedwords") { if (tolower(v) !~ /^(keyword|macro|register)$/) problem("CapitalizedWords is not keyword, macro or register") }
      else if (k == "extensions" || k == "filenames") { for (i = 1; i <= n; i++) print tolower(item[i]), f >> claims }
      else if (k == "interpreters") {
        if (v == "") problem("Interpreters names no program")
        # A program name as a "#!" line ends in it; claimed apart from the extensions.
        for (i = 1; i <= n; i++) {
          if (item[i] ~ /\// || item[i] ~ /[0-9.]$/) problem("interpreter \"" item[i] "\" is not a name without its version")
          print "#!" item[i], f >> claims
        }
      }
      else problem("unknown key \"" k "\"")
    }
    END {
      if (label == "") { printf "%s: no Label\n", f; bad = 1 }
      exit bad
    }' "$f" || fail=1
done
for builtin in asm cpp c; do echo "$builtin stx/$builtin.stx" >> "$claims"; done
taken=$(sort -u "$claims" | awk '{ if (($1) in owner) print $1 " in " owner[$1] " and " $2; else owner[$1] = $2 }')
[ -z "$taken" ] || { echo "claimed twice:"; echo "$taken"; fail=1; }
[ $fail = 0 ] && echo "language files OK"
exit $fail
