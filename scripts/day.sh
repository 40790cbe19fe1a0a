#!/usr/bin/env bash
# Runs the commissioning day by hand: the suite's programs from the build's
# program folder, one after another, on simulated controllers, each step
# printed with what it did and its time. The same test CTest runs (label
# scenario), on a session bus of its own and with a user of its own.
#
#   ./scripts/day.sh [BUILD]        (default build/)
#
# The day and the programs it runs are brought up to date first, in the test
# build (configured as scripts/test.sh configures it when BUILD does not
# exist yet; JOBS sets the parallel jobs). Without a display the programs run
# offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${JOBS:-$(nproc)}
day="$build/tests/scenario_day"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
if [ ! -f "$build/CMakeCache.txt" ]; then
  ./scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_SANITIZE=ON >/dev/null
elif grep -q '^SUITE_TESTS:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "day.sh: $build/ is built without tests (as scripts/run.sh's build-run/ is); name a test build," \
    "e.g. ./scripts/day.sh build (made when missing)" >&2
  exit 2
fi
echo "day.sh: building the day and the programs it runs in $build/ with $jobs jobs"
cmake --build "$build" -j "$jobs" --target scenario_day
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
export LC_ALL=C.UTF-8
if command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$day"
fi
echo "day.sh: no dbus-run-session; the day runs on the session bus it finds" >&2
exec "$day"
