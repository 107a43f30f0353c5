#!/usr/bin/env bash
# Installs what is missing, builds Tintra and runs every test: each fuzz target for a bounded
# time from its seed corpus, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and last the whole suite in the ordinary build, whose summary closes the run. Any finding fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DTINTRA_BUILD_TESTS=ON

"$root/scripts/fuzz.sh"
"$root/scripts/sanitize.sh"

cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
