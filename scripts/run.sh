#!/usr/bin/env bash
# Builds the suite (without sanitizers) and starts a program from the program folder.
# Usage: scripts/run.sh [program] [arguments...]   (default program: tarvos32)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)" >/dev/null
program=${1:-tarvos32}
[[ $# -gt 0 ]] && shift
exec "build-run/prog/$program" "$@"
