#!/usr/bin/env bash
# Installs what is missing, builds Tintra and starts the dialog program. Where no display is
# available it says so and converts a sample with the command line instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/tintra" ]; then
  exec "$bin/tintra"
fi

echo "No display available: converting samples/hello.cpp with tintra-colorize instead."
out="$root/build/hello.cpp.htm"
"$bin/tintra-colorize" --line-numbers --document -o "$out" "$root/samples/hello.cpp"
echo "Wrote $out"
