#!/usr/bin/env bash
# Rewrites tests/engine/fixtures/*.expected from the current engine, after a deliberate change.
# Usage: tests/engine/update_references.sh [BUILD_DIR]   (default: build, the tree scripts/test.sh makes)
# Review the result with `git diff tests/engine/fixtures` before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$root/build}
cmake --build "$build_dir" --target engine_tests
TINTRA_UPDATE_REFERENCES=1 "$build_dir/bin/engine_tests" --gtest_filter='Fixtures/ReferenceFiles.*'
