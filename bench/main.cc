// Copyright (c) libmorvaneapi developers.

#include <cstdio>
#include <string>

#include "bench.h"

namespace morvane_bench {
namespace {

bool g_disagreement = false;

benchmark::internal::Benchmark* Register(const std::string& name, Body body,
                                         double target,
                                         std::int64_t target_from) {
  return benchmark::RegisterBenchmark(
      name.c_str(), [body, target, target_from](benchmark::State& state) {
        body(state);
        if (target > 0 && (target_from < 0 || state.range(0) >= target_from))
          state.counters["target"] = target;
      });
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
  morvane_bench::RegisterBufferBenchmarks();
  morvane_bench::RegisterCodecBenchmarks();
  if (morvane_bench::g_disagreement) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
