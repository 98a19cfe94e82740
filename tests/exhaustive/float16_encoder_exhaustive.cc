// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The two-byte float encoder on every one of the 2^32 signed 32-bit
// hundredths, against the encoder the library had before its halvings got a
// closed form: the loop of up to fifteen data-dependent halvings, kept here
// as the reference. Runs outside the ordinary suite (a few seconds on all
// cores, far longer under emulation): build and run the target
// float16-exhaustive. Prints the first differences and exits 1 on any.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "morvane/group_value.h"

namespace {

// The reference: halve v until it fits the 12-bit mantissa, at most fifteen
// times, alternately truncating and rounding half away from zero; then
// clamp what is left after the fifteenth.
unsigned short ReferenceWord(std::int32_t v) {
  if (v == 0x7FFFFFFF) return 0x7FFF;  // the invalid marker
  unsigned int exponent = 0;
  while (static_cast<std::uint32_t>(v) + 0x800u > 0xFFFu && exponent < 15) {
    ++exponent;
    if (exponent % 2 == 0) v += v > 0 ? 1 : -1;
    v /= 2;
  }
  if (v > 2047) v = 2047;
  if (v < -2048) v = -2048;
  const auto bits = static_cast<std::uint32_t>(v);
  return static_cast<unsigned short>((exponent << 11) | (bits & 0x7FFu) |
                                     ((bits & 0x800u) << 4));
}

struct Difference {
  std::int32_t hundredths;
  unsigned short word;
  unsigned short reference;
};

// Compares the inputs [first, first + count) as 32-bit patterns; keeps the
// first few differences and counts them all.
void CheckRange(std::uint64_t first, std::uint64_t count,
                std::atomic<std::uint64_t>& differences,
                std::vector<Difference>& kept) {
  Morvane::GroupValue value;
  for (std::uint64_t i = first; i < first + count; ++i) {
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
    value.SetAsFloat16Int(v);
    const auto word =
        static_cast<unsigned short>(value.GetRawData().GetUInt16Value(0));
    const unsigned short reference = ReferenceWord(v);
    if (word != reference) {
      differences.fetch_add(1, std::memory_order_relaxed);
      if (kept.size() < 8) kept.push_back({v, word, reference});
    }
  }
}

}  // namespace

int main() {
  const auto start = std::chrono::steady_clock::now();
  const unsigned int threads =
      std::max(1u, std::thread::hardware_concurrency());
  constexpr std::uint64_t kInputs = std::uint64_t{1} << 32;
  const std::uint64_t share = (kInputs + threads - 1) / threads;

  std::atomic<std::uint64_t> differences{0};
  std::vector<std::vector<Difference>> kept(threads);
  std::vector<std::thread> workers;
  for (unsigned int t = 0; t < threads; ++t) {
    const std::uint64_t first = t * share;
    const std::uint64_t count =
        std::min(share, kInputs - std::min(first, kInputs));
    workers.emplace_back([&, t, first, count] {
      CheckRange(first, count, differences, kept[t]);
    });
  }
  for (std::thread& worker : workers) worker.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  for (const auto& list : kept) {
    for (const Difference& d : list) {
      std::printf("SetAsFloat16Int(%ld): word %04X, reference %04X\n",
                  static_cast<long>(d.hundredths), d.word, d.reference);
    }
  }
  std::printf(
      "float16 encoder: %llu of 4294967296 inputs differ from the "
      "reference (%u threads, %.1f s)\n",
      static_cast<unsigned long long>(differences.load()), threads, seconds);
  return differences.load() == 0 ? 0 : 1;
}
