// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Each benchmark case is a pair: the library doing one operation, and a
// hand-written baseline doing the same work on plain bytes, registered as
// "<case>/lib" and "<case>/base" (with the size appended for sized cases).
// The library side carries the target ratio as the counter "target", which
// bench/run reads to print its table.

#ifndef MORVANE_BENCH_BENCH_H_
#define MORVANE_BENCH_BENCH_H_

#include <cstdint>
#include <cstdio>

#include "benchmark/benchmark.h"

namespace morvane_bench {

using Body = void (*)(benchmark::State&);

// Buffer sizes of the sized cases: one telegram, a page, and two sizes far
// beyond the caches.
constexpr std::int64_t kSizes[] = {16, 4 << 10, 1 << 20, 64 << 20};

// A pair without a size. target: the largest acceptable ratio, 0 for none.
void RegisterPair(const char* name, Body library, Body baseline, double target);

// A pair run at every size of kSizes; the target applies from
// target_from bytes up.
void RegisterSizedPair(const char* name, Body library, Body baseline,
                       double target, std::int64_t target_from);

// Reports a baseline that does not compute what the library computes;
// the benchmark program then exits with an error before measuring.
bool Agree(const char* name, bool same);

void RegisterBufferBenchmarks();
void RegisterCodecBenchmarks();
// batch_decode_bench.cc, built with the tools.
void RegisterToolBenchmarks();
// recording_bench.cc, built with the tools.
void RegisterRecordingBenchmarks();

}  // namespace morvane_bench

#endif  // MORVANE_BENCH_BENCH_H_
