#!/usr/bin/env bash
# Runs the fuzzing harnesses of the readers (tools/fuzz) with libFuzzer.
#
#   ./scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# Builds them with clang, address and undefined-behaviour sanitizers into
# build-fuzz/ and runs each for SECONDS (default 60) from a copy of its seed
# corpus in tools/fuzz/corpus/<name>/. New inputs stay in
# build-fuzz/corpus/<name>/; a finding stops with the harness's crash file
# in build-fuzz/findings/ and a non-zero exit.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

seconds=${1:-60}
shift || true
# Absolute, as a harness may run in a folder of its own.
mkdir -p "${FUZZ_BUILD_DIR:-build-fuzz}"
build=$(cd "${FUZZ_BUILD_DIR:-build-fuzz}" && pwd)
jobs=${JOBS:-$(nproc)}
cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DSUITE_FUZZ=ON -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF -DSUITE_WERROR=OFF >/dev/null
harnesses=("$@")
if [[ ${#harnesses[@]} -eq 0 ]]; then
  for dir in tools/fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi
cmake --build "$build" -j "$jobs" --target "${harnesses[@]/#/fuzz_}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/findings"
failed=0
for name in "${harnesses[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n tools/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$name-" -print_final_stats=1 "$corpus" \
      >"$build/findings/$name.log" 2>&1; then
    echo "fuzz: $name FOUND A PROBLEM, see $build/findings/$name.log"
    failed=1
  else
    grep -E "stat::number_of_executed_units|Done" "$build/findings/$name.log" | tail -1 || true
  fi
done
exit $failed
