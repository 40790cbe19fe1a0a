#!/usr/bin/env bash
# Runs the commissioning day by hand: the suite's programs from the build's
# program folder, one after another, on simulated controllers, each step
# printed with what it did and its time. The same test CTest runs (label
# scenario), on a session bus of its own and with a user of its own.
#
#   ./scripts/day.sh [BUILD]        (default build/)
#
# Without a display the programs run offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
day="$build/tests/scenario_day"
if [ ! -x "$day" ]; then
  echo "day.sh: $day is not built; build it with: cmake --build $build --target scenario_day" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
export LC_ALL=C.UTF-8
if command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$day"
fi
echo "day.sh: no dbus-run-session; the day runs on the session bus it finds" >&2
exec "$day"
