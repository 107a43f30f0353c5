#!/usr/bin/env bash
# Installs what is missing, builds Tintra with every warning an error and runs every test: each
# fuzz target from its seed corpus for a fixed number of inputs, the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (with the library's own assertions), and last
# the whole suite in the ordinary build, whose summary closes the run. Any finding fails.
#
#   scripts/test.sh            the full run (what CI runs)
#   scripts/test.sh --quick    only the ordinary build and its suite, for the edit-test loop
#   TINTRA_JOBS=N              build and test jobs (default: every processor)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
export TINTRA_JOBS=${TINTRA_JOBS:-$(nproc)}
# Every build tree below, the fuzz and sanitizer ones too (see scripts/build.sh).
export TINTRA_WERROR=ON

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DTINTRA_BUILD_TESTS=ON

if ! $quick; then
  "$root/scripts/fuzz.sh"
  "$root/scripts/sanitize.sh"
fi

cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$TINTRA_JOBS"
