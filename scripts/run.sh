#!/usr/bin/env bash
# Installs what is missing, builds the suite (without sanitizers) and starts
# tarvos32 from the program folder. Without arguments it opens the sample
# project; arguments are passed on to tarvos32 as they are. JOBS sets the
# build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${BUILD_DIR:-build-run}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF >/dev/null
# The first build takes a while: ninja's status line shows how far it is.
echo "run.sh: building the suite into $build/ with $jobs jobs (JOBS=N sets them)"
cmake --build "$build" -j "$jobs"
prog="$PWD/$build/prog"
if [[ $# -eq 0 ]]; then
  exec "$prog/tarvos32" "$prog/Beispiele/Demo/Demo._pr"
fi
exec "$prog/tarvos32" "$@"
