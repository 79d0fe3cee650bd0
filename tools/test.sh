#!/usr/bin/env bash
# Builds Vantrell and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
