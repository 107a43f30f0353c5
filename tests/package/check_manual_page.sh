#!/usr/bin/env bash
# The manual page of a program lists the options of its --help, each with the same words, and no
# other: every "  -x, --option  text" entry of the help (its text may go on over the following
# indented lines) must be one entry of the page's OPTIONS section, as man renders it.
#   check_manual_page.sh PROGRAM PAGE
set -euo pipefail
program=$1 page=$2
if ! command -v man >/dev/null 2>&1; then
  echo "SKIP: man is not installed"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

# One entry a line: "NAMES<TAB>TEXT", blanks squeezed.
help_entries() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | awk '
    function flush() { if (name != "") { gsub(/ +/, " ", text); print name "\t" text }; name = "" }
    /^  [^ ]/ { flush(); line = substr($0, 3); split(line, parts, /   +/)
                name = parts[1]; text = substr(line, length(parts[1]) + 1); sub(/^ +/, "", text); next }
    /^      +[^ ]/ && name != "" { line = $0; sub(/^ +/, "", line); text = text " " line; next }
    { flush() }
    END { flush() }'
}
page_entries() {
  MANWIDTH=1000 man -l "$page" 2>/dev/null | awk '
    # A paragraph of the section that is not an entry has no indented text under it.
    function flush() { if (name != "" && text != "") { gsub(/ +/, " ", text); print name "\t" text }; name = "" }
    /^[A-Z]/ { flush(); in_options = ($0 == "OPTIONS"); next }
    !in_options { next }
    /^       [^ ]/ { flush(); line = $0; sub(/^ +/, "", line)
                    split(line, parts, /   +/); name = parts[1]
                    text = substr(line, length(parts[1]) + 1); sub(/^ +/, "", text); next }
    /^              +[^ ]/ && name != "" { line = $0; sub(/^ +/, "", line); text = text (text == "" ? "" : " ") line; next }
    /^$/ { flush() }
    END { flush() }'
}
help=$(help_entries)
[ -n "$help" ] || fail "$program --help lists no option"
diff -u <(echo "$help") <(page_entries) || fail "$(basename "$page") and --help differ (- help, + page)"
