#!/usr/bin/env bash
# Installs what is missing, builds the suite with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

# Paths below the checkout are hashed relative to it, so that a clone in
# another folder still finds its objects in the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}

build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
