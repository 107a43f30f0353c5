#!/usr/bin/env bash
# Installs what is missing, builds Tintra and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DTINTRA_BUILD_TESTS=ON
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz
# target for a bounded time from its seed corpus. Any finding fails the run.
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"
