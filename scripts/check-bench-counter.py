#!/usr/bin/env python3
"""Runs one benchmark of a benchmark program briefly and checks that a counter
given in milliseconds per item agrees with the time the benchmark measured:
counter x items per iteration lies within a factor of two of the real time
of one iteration. A counter in another unit (seconds, microseconds) is a
thousand times off and fails.

    check-bench-counter.py PROGRAM BENCHMARK COUNTER ITEMS_PER_ITERATION
"""
import json
import subprocess
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def main():
    program, name, counter, items = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    run = subprocess.run([program, f"--benchmark_filter=^{name}(/|$)", "--benchmark_format=json",
                          "--benchmark_min_time=0"], capture_output=True, text=True, check=True)
    results = [b for b in json.loads(run.stdout)["benchmarks"]
               if b.get("aggregate_name", "median") == "median"]
    if not results:
        sys.exit(f"{name}: no result")
    result = results[0]
    if result.get("error_occurred"):
        sys.exit(f"{name}: {result.get('error_message')}")
    iteration_ms = result["real_time"] * UNIT_MS[result["time_unit"]]
    counted_ms = result[counter] * items
    print(f"{name}: {counter} {result[counter]:.6g} x {items:g} = {counted_ms:.4g} ms, "
          f"iteration {iteration_ms:.4g} ms")
    if not iteration_ms / 2 <= counted_ms <= iteration_ms * 2:
        sys.exit(f"{name}: {counter} does not count milliseconds")


if __name__ == "__main__":
    main()
