#!/usr/bin/env bash
# Start of tarvos32 to the sample project's window shown, as a user starts it:
# from launching the program until the main window with the open project's
# caption is mapped. Goal: under 400 ms (median of the runs).
#
#   xvfb-run -a bench/tarvos32/startup_window.sh [program folder] [runs]
#
# Runs under the display it is given (with a window manager, started here
# when none runs) and as a returning user: a configuration folder of its own
# whose main INI offers no introduction. Each run checks that the caption
# names the sample project, and fails otherwise.
set -euo pipefail
prog=$(cd "${1:-build-run/prog}" && pwd)
runs=${2:-10}
goal_ms=400
[[ -n "${DISPLAY:-}" ]] || { echo "no display: run under xvfb-run -a" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'kill "${wm_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
mkdir -p "$XDG_CONFIG_HOME/Zandrel/Suite"
sed -e 's/^main=1/main=0/' -e 's/^pj=1/pj=0/' "$prog/TARVOS.ini" > "$XDG_CONFIG_HOME/Zandrel/Suite/TARVOS.ini"
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi

project="$prog/Beispiele/Demo/Demo._pr"
name=$(sed -n 's/^Projektname=\(.*\)\r\?$/\1/p' "$project" | tr -d '\r' | head -1)
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$prog/tarvos32" "$project" >/dev/null 2>&1 &
  pid=$!
  shown=""
  for ((poll = 0; poll < 2000; poll++)); do
    shown=$(xdotool search --onlyvisible --pid "$pid" --name "TARVOS - $name" 2>/dev/null | head -1 || true)
    [[ -n "$shown" ]] && break
    kill -0 "$pid" 2>/dev/null || break
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -z "$shown" ]]; then
    echo "run $i: the project's window never showed" >&2
    exit 1
  fi
  times+=($(((end - start) / 1000000)))
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
echo "startup to project window: runs ${times[*]} ms; median ${median} ms (goal < ${goal_ms} ms)"
[[ $median -lt $goal_ms ]]
