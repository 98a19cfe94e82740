#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Benchmarks: build them (MORVANE_BENCH=ON, Release) and run every case for
# a few milliseconds at the small sizes, as a check that they build and run.
# Speed is not judged here: a shared CI machine is no place for that.
set -euo pipefail
. .ci/lib.sh
ci_stage bench

MORVANE_BENCH_BUILD="$PWD/build/ci-bench" bench/run --smoke ||
  ci_fail "the benchmarks failed to build or run"
MORVANE_BENCH_BUILD="$PWD/build/ci-bench-log" bench/log_throughput.py --smoke ||
  ci_fail "the log throughput benchmark failed to build or run"
MORVANE_BENCH_BUILD="$PWD/build/ci-bench-write" bench/write_rates.py --smoke ||
  ci_fail "the write rates benchmark failed to build or run"
MORVANE_BENCH_BUILD="$PWD/build/ci-bench-monitor" bench/monitor_cpu.py --smoke ||
  ci_fail "the monitor CPU benchmark failed to build or run"
# Every float's shortest text as std::to_chars writes it (a minute of one
# core, spread over all of them), in the Release build bench/run made.
cmake --build build/ci-bench --target float_text_every --parallel >/dev/null &&
  build/ci-bench/bench/float_text_every ||
  ci_fail "the shortest text of a float differs from std::to_chars"
