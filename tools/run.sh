#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks), leaving a core free for the desktop,
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
VANTRELL_JOBS=${VANTRELL_JOBS:-$(( cores > 1 ? cores - 1 : 1 ))} tools/build.sh vantrell
exec build/vantrell "$@"
