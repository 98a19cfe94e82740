#!/usr/bin/env bash
# Benchmarks: build them (MORVANE_BENCH=ON, Release) and run every case for
# a few milliseconds at the small sizes, as a check that they build and run.
# Speed is not judged here: a shared CI machine is no place for that.
set -euo pipefail

if ! MORVANE_BENCH_BUILD="$PWD/build/ci-bench" bench/run --smoke; then
  echo "80-bench: the benchmarks failed to build or run" >&2
  exit 1
fi
if ! MORVANE_BENCH_BUILD="$PWD/build/ci-bench-log" bench/log_throughput.py --smoke; then
  echo "80-bench: the log throughput benchmark failed to build or run" >&2
  exit 1
fi
