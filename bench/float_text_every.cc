// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Every finite float written by the tool's shortest float text and by
// std::to_chars, compared: the two must agree on all 4,278,190,080 of them.
// Prints the first few that differ and exits 1 if any does. Spread over
// the machine's cores; a minute or so of processor time.
//
//   float_text_every

#include <atomic>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "text/shortest_float.h"

namespace {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kSlice = std::uint64_t{1} << 24;

std::atomic<std::uint64_t> next_slice{0};
std::atomic<std::uint64_t> compared{0};
std::atomic<std::uint64_t> differing{0};
std::mutex printing;

void CompareSlices() {
  std::uint64_t count = 0;
  for (;;) {
    const std::uint64_t first = next_slice.fetch_add(kSlice);
    if (first >= kPatterns) break;
    for (std::uint64_t bits = first; bits < first + kSlice; ++bits) {
      const std::uint32_t pattern = static_cast<std::uint32_t>(bits);
      float x = 0;
      std::memcpy(&x, &pattern, sizeof x);
      if (!std::isfinite(x)) continue;
      char expected[64];
      char written[morvane_value::kShortestFloatRoom];
      const char* const expected_end =
          std::to_chars(expected, expected + sizeof expected, x).ptr;
      const char* const written_end =
          morvane_value::WriteShortestFloat(x, written);
      ++count;
      const std::size_t size =
          static_cast<std::size_t>(expected_end - expected);
      if (size != static_cast<std::size_t>(written_end - written) ||
          std::memcmp(expected, written, size) != 0) {
        if (differing.fetch_add(1) < 10) {
          const std::lock_guard<std::mutex> lock(printing);
          std::printf("%08" PRIX32 ": to_chars %.*s, written %.*s\n", pattern,
                      static_cast<int>(size), expected,
                      static_cast<int>(written_end - written), written);
        }
      }
    }
  }
  compared += count;
}

}  // namespace

int main() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < cores; ++i) workers.emplace_back(CompareSlices);
  for (std::thread& worker : workers) worker.join();
  std::printf("%" PRIu64 " finite floats compared, %" PRIu64 " differ\n",
              compared.load(), differing.load());
  return differing.load() == 0 ? 0 : 1;
}
