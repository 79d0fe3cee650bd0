#!/usr/bin/env bash
# Builds Vantrell and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
exec build/vantrell "$@"
