// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"

namespace morvane_bench {
namespace {

bool g_disagreement = false;

// The fastest of the repetitions: on a shared machine every disturbance
// makes a run slower, never faster, so the minimum is the figure that
// repeats best from one run of the program to the next.
double Fastest(const std::vector<double>& runs) {
  return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

benchmark::internal::Benchmark* Register(const std::string& name, Body body,
                                         double target,
                                         std::int64_t target_from) {
  return benchmark::RegisterBenchmark(
             name.c_str(),
             [body, target, target_from](benchmark::State& state) {
               body(state);
               if (target > 0 &&
                   (target_from < 0 || state.range(0) >= target_from))
                 state.counters["target"] = target;
             })
      ->ComputeStatistics("min", Fastest);
}

}  // namespace

void RegisterPair(const char* name, Body library, Body baseline,
                  double target) {
  Register(std::string(name) + "/lib", library, target, -1);
  Register(std::string(name) + "/base", baseline, 0, -1);
}

void RegisterSizedPair(const char* name, Body library, Body baseline,
                       double target, std::int64_t target_from) {
  // Library and baseline alternate size by size, so that a slow phase of
  // the machine hits both sides of a row alike.
  for (std::int64_t size : kSizes) {
    Register(std::string(name) + "/lib", library, target, target_from)
        ->Arg(size);
    Register(std::string(name) + "/base", baseline, 0, 0)->Arg(size);
  }
}

bool Agree(const char* name, bool same) {
  if (!same) {
    std::fprintf(stderr,
                 "morvane_bench: the baseline of %s disagrees with the "
                 "library\n",
                 name);
    g_disagreement = true;
  }
  return same;
}

}  // namespace morvane_bench

int main(int argc, char** argv) {
  // Fixed thresholds switch off glibc's adjustment of them as blocks come
  // and go, which otherwise makes a case's timing depend on the cases run
  // before it: blocks up to 32 MiB come from the heap and stay there, larger
  // ones are mapped afresh for each allocation, on both sides alike.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  morvane_bench::RegisterBufferBenchmarks();
  morvane_bench::RegisterCodecBenchmarks();
#ifdef MORVANE_BENCH_TOOL
  morvane_bench::RegisterToolBenchmarks();
  morvane_bench::RegisterRecordingBenchmarks();
#endif
  if (morvane_bench::g_disagreement) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
