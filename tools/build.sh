#!/usr/bin/env bash
# Configures and builds into build/ (installing the packages first when needed): every target,
# or the targets named. VANTRELL_JOBS sets the parallel level (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "${VANTRELL_JOBS:-$(nproc)}" "${targets[@]}"
