// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Block operations of BinaryData at sizes from one telegram to 64 MiB,
// against the standard library call or plain loop that does the same work.

#include <cstring>
#include <string>
#include <vector>

#include "bench.h"
#include "morvane/binary_data.h"

namespace morvane_bench {
namespace {

using Morvane::BinaryData;
using Bytes = std::vector<unsigned char>;

unsigned int SizeOf(const benchmark::State& state) {
  return static_cast<unsigned int>(state.range(0));
}

// n bytes, none of them zero.
Bytes Pattern(unsigned int n) {
  Bytes bytes(n);
  for (unsigned int i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(1 + i % 251);
  return bytes;
}

// The bytes of Pattern(n) in a vector allocated as a BinaryData made from
// Pattern(n) holds them: a temporary first, then the copy. Both sides of a
// case thus see the same placement of their buffers in the heap, which
// matters to memcpy (source and destination a few bytes from a multiple of
// 4 KiB apart make it several times slower on some processors).
Bytes Source(unsigned int n) {
  const Bytes pattern = Pattern(n);
  return Bytes(pattern);
}

void Processed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          state.range(0));
}

// Fill of a buffer that already has the room, against memset.

void FillLibrary(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  BinaryData data;
  data.Fill(0, n, 0);
  unsigned char value = 0;
  for (auto _ : state) {
    data.Fill(0, n, ++value);
    benchmark::ClobberMemory();
  }
  Processed(state);
}

void FillBaseline(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  Bytes data(n);
  unsigned char value = 0;
  for (auto _ : state) {
    std::memset(data.data(), ++value, n);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  Processed(state);
}

// SetRange of a whole source into a buffer that has the room, against
// memcpy.

void SetRangeLibrary(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  const BinaryData source(Pattern(n));
  BinaryData data;
  data.Fill(0, n, 0);
  for (auto _ : state) {
    data.SetRange(0, source);
    benchmark::ClobberMemory();
  }
  Processed(state);
}

void SetRangeBaseline(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  const Bytes source = Source(n);
  Bytes data(n);
  for (auto _ : state) {
    std::memcpy(data.data(), source.data(), n);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  Processed(state);
}

// GetRange of a whole buffer into a new one, against copying the vector.

void GetRangeLibrary(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  const BinaryData source(Pattern(n));
  for (auto _ : state) {
    BinaryData range = source.GetRange(0, n);
    benchmark::DoNotOptimize(range);
  }
  Processed(state);
}

void GetRangeBaseline(benchmark::State& state) {
  const Bytes source = Source(SizeOf(state));
  for (auto _ : state) {
    Bytes range(source);
    benchmark::DoNotOptimize(range.data());
  }
  Processed(state);
}

// ToString against a formatter with a table of the 256 digit pairs.

struct HexPairs {
  char pair[256][2];
  HexPairs() {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
      pair[b][0] = kDigits[b >> 4];
      pair[b][1] = kDigits[b & 0x0F];
    }
  }
};

std::string HexText(const unsigned char* bytes, std::size_t n) {
  static const HexPairs kHex;
  if (n == 0) return std::string();
  std::string text(3 * n - 1, ' ');
  char* out = &text[0];
  for (std::size_t i = 0; i < n; ++i, out += 3)
    std::memcpy(out, kHex.pair[bytes[i]], 2);
  return text;
}

void ToStringLibrary(benchmark::State& state) {
  const BinaryData data(Pattern(SizeOf(state)));
  for (auto _ : state) {
    std::string text = data.ToString();
    benchmark::DoNotOptimize(text.data());
  }
  Processed(state);
}

void ToStringBaseline(benchmark::State& state) {
  const Bytes data = Source(SizeOf(state));
  for (auto _ : state) {
    std::string text = HexText(data.data(), data.size());
    benchmark::DoNotOptimize(text.data());
  }
  Processed(state);
}

// GetStringValue of a buffer without a zero byte (the whole buffer is the
// text), against memchr and a string construction.

std::string TextAt(const Bytes& bytes, std::size_t position) {
  if (position >= bytes.size()) return std::string();
  const char* begin = reinterpret_cast<const char*>(bytes.data()) + position;
  const std::size_t available = bytes.size() - position;
  const void* zero = std::memchr(begin, 0, available);
  return std::string(begin, zero != nullptr
                                ? static_cast<const char*>(zero) - begin
                                : available);
}

void GetStringValueLibrary(benchmark::State& state) {
  const BinaryData data(Pattern(SizeOf(state)));
  for (auto _ : state) {
    std::string text = data.GetStringValue(0);
    benchmark::DoNotOptimize(text.data());
  }
  Processed(state);
}

void GetStringValueBaseline(benchmark::State& state) {
  const Bytes data = Source(SizeOf(state));
  for (auto _ : state) {
    std::string text = TextAt(data, 0);
    benchmark::DoNotOptimize(text.data());
  }
  Processed(state);
}

// A write at the last position of an empty buffer, which grows it to the
// full size with zeros, against resizing an empty vector.

void GrowingWriteLibrary(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  for (auto _ : state) {
    BinaryData data;
    data.SetUInt8Value(n - 1, 0xAB);
    benchmark::DoNotOptimize(data);
  }
  Processed(state);
}

void GrowingWriteBaseline(benchmark::State& state) {
  const unsigned int n = SizeOf(state);
  for (auto _ : state) {
    Bytes data;
    data.resize(n);
    data[n - 1] = 0xAB;
    benchmark::DoNotOptimize(data.data());
  }
  Processed(state);
}

bool SameBytes(const BinaryData& data, const Bytes& bytes) {
  if (data.GetSize() != bytes.size()) return false;
  Bytes copy(bytes.size());
  data.GetBinaryData(copy.data(), 0, data.GetSize());
  return copy == bytes;
}

}  // namespace

void RegisterBufferBenchmarks() {
  const Bytes sample = Pattern(1000);
  const BinaryData data(sample);
  Agree("ToString", data.ToString() == HexText(sample.data(), sample.size()));
  Agree("GetStringValue", data.GetStringValue(3) == TextAt(sample, 3));
  Agree("GetRange", SameBytes(data.GetRange(0, 1000), sample));

  constexpr std::int64_t kLarge = 64 << 20;
  RegisterSizedPair("Fill", FillLibrary, FillBaseline, 1.5, kLarge);
  RegisterSizedPair("SetRange", SetRangeLibrary, SetRangeBaseline, 1.5, kLarge);
  RegisterSizedPair("GetRange", GetRangeLibrary, GetRangeBaseline, 1.6, 0);
  RegisterSizedPair("GrowingWrite", GrowingWriteLibrary, GrowingWriteBaseline,
                    1.6, 0);
  RegisterSizedPair("ToString", ToStringLibrary, ToStringBaseline, 2.0, 0);
  RegisterSizedPair("GetStringValue", GetStringValueLibrary,
                    GetStringValueBaseline, 2.0, 0);
}

}  // namespace morvane_bench
