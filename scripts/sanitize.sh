#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in a tree of its own and
# runs them: scripts/sanitize.sh [BUILD_DIR] (default build-asan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build-asan}
"$root/scripts/build.sh" "$build_dir" -DTINTRA_SANITIZE=ON -DTINTRA_BUILD_TESTS=ON

# Leak detection stays on everywhere; the suppressions name only what Qt and fontconfig keep
# for the life of the process.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${TINTRA_JOBS:-$(nproc)}"
