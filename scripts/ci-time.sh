#!/usr/bin/env bash
# Times CI as a two-core machine runs it: .ci/run pinned to cores 0 and 1
# with two jobs, an empty compiler cache and build folders of its own (the
# developer's build/ and build-release/ are left alone). Prints the wall time
# and the processor time (user + system of every process of the run).
#
#   scripts/ci-time.sh [CORES]      CORES defaults to 0,1 (taskset list)
#
# On a shared machine the wall time depends on the others' load; the
# processor time hardly does, so compare runs by processor time.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=${1:-0,1}
jobs=$(( $(tr ',' '\n' <<<"$cores" | wc -l) ))
work=$(mktemp -d "${TMPDIR:-/tmp}/ci-time.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/ccache"
log="$work/run.log"

echo "ci-time: .ci/run on cores $cores with $jobs jobs, empty compiler cache, in $work"
start=$(date +%s.%N)
set +e
(
  export CCACHE_DIR="$work/ccache" JOBS=$jobs
  export BUILD_DIR="$work/build" BUILD_RELEASE_DIR="$work/build-release"
  taskset -c "$cores" .ci/run >"$log" 2>&1
  status=$?
  times >"$work/times"
  exit $status
)
status=$?
set -e
end=$(date +%s.%N)

# times: first line the shell itself, second line its children (all of .ci/run).
read -r cu cs < <(sed -n 2p "$work/times" | awk '{print $1, $2}')
python3 - "$start" "$end" "$cu" "$cs" <<'PY'
import re, sys
def secs(t):
    m = re.fullmatch(r'(\d+)m([\d.]+)s', t)
    return int(m[1]) * 60 + float(m[2])
start, end, cu, cs = sys.argv[1:]
wall = float(end) - float(start)
user, system = secs(cu), secs(cs)
print(f"wall      {wall/60:6.1f} min  ({wall:.0f} s)")
print(f"user      {user:8.0f} s")
print(f"system    {system:8.0f} s")
print(f"processor {user+system:8.0f} s  = {(user+system)/2/60:.1f} min on two busy cores")
PY
tail -3 "$log"
if [[ $status -ne 0 ]]; then
  echo "ci-time: .ci/run failed ($status); the log:" >&2
  cp "$log" "${TMPDIR:-/tmp}/ci-time-failed.log"
  echo "  ${TMPDIR:-/tmp}/ci-time-failed.log" >&2
fi
exit $status
