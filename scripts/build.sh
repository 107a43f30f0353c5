#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh BUILD_DIR [extra cmake arguments]
# TINTRA_WERROR=ON makes every compiler warning an error (what CI builds with).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:?build folder}
shift
cmake -S "$root" -B "$build_dir" -G Ninja -DTINTRA_WERROR="${TINTRA_WERROR:-OFF}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${TINTRA_JOBS:-$(nproc)}"
