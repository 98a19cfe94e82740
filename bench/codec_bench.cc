// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Decoding and encoding of one value, and the receipt of one telegram,
// against plain functions on byte arrays. Each side cycles through the
// same 64 inputs, so that neither can be folded to a constant.

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "plain_codecs.h"

namespace morvane_bench {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

constexpr std::size_t kInputs = 64;
constexpr std::size_t kVariedInputs = 8192;

// The plain date-time codecs with every field and flag, as GetDateTime and
// SetDateTime below call the library's.

void PlainGetDateTime(const unsigned char* b, DateTime* t) {
  DecodeDateTime(b, &t->day, &t->month, &t->year, &t->hour, &t->minutes,
                 &t->seconds, &t->dayOfWeek, &t->fault, &t->workingDay,
                 &t->noWorkingDay, &t->noYear, &t->noDate, &t->noDayOfWeek,
                 &t->noTime, &t->summerTime, &t->clockQuality);
}

void PlainSetDateTime(const DateTime& t, unsigned char* b) {
  EncodeDateTime(b, t.day, t.month, t.year, t.hour, t.minutes, t.seconds,
                 t.dayOfWeek, t.fault, t.workingDay, t.noWorkingDay, t.noYear,
                 t.noDate, t.noDayOfWeek, t.noTime, t.summerTime,
                 t.clockQuality);
}

// The inputs: payloads of 2, 4 and 8 bytes, doubles and date-times.

struct Inputs {
  unsigned char words[kInputs][2];
  unsigned char longs[kInputs][4];
  unsigned char dateTimes[kInputs][8];
  double values[kInputs];
  // Hundredths of every magnitude from 0 to 2^31, both signs: each of the
  // sixteen exponents of the two-byte float about equally often. More of
  // them than a branch predictor can learn the order of.
  std::int32_t hundredths[kVariedInputs];
  unsigned long integers[kInputs];
  DateTime times[kInputs];

  Inputs() {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return seed >> 8;
    };
    for (std::size_t i = 0; i < kInputs; ++i) {
      const std::uint32_t r = next();
      words[i][0] = static_cast<unsigned char>(r >> 8);
      words[i][1] = static_cast<unsigned char>(r);
      EncodeUnsigned32(next(), longs[i]);
      for (auto& b : dateTimes[i]) b = static_cast<unsigned char>(next());
      values[i] = (static_cast<double>(next() % 2000001) - 1000000.0) / 37.0;
      integers[i] = next();
      PlainGetDateTime(dateTimes[i], &times[i]);
      times[i].year = 1900 + static_cast<int>(next() % 256);
    }
    for (std::int32_t& h : hundredths) {
      const std::uint32_t magnitude = (next() << 8 | next()) >> (next() % 32);
      const auto m = static_cast<std::int32_t>(magnitude >> 1);
      h = next() % 2 ? m : -m;
    }
  }
};

const Inputs& Input() {
  static const Inputs kInput;
  return kInput;
}

// Group values built from each payload, as a receiver holds them.
template <std::size_t N>
std::vector<GroupValue> Received(const unsigned char (&payloads)[kInputs][N]) {
  std::vector<GroupValue> values;
  values.reserve(kInputs);
  for (const auto& p : payloads) values.emplace_back(BinaryData(p, N));
  return values;
}

// Group values of the given size, already holding their bytes, as a sender
// reuses them.
std::vector<GroupValue> Sized(unsigned int bytes) {
  return std::vector<GroupValue>(
      kInputs,
      GroupValue(BinaryData(std::vector<unsigned char>(bytes)), 8 * bytes));
}

// Two-byte float.

void Float16DecodeLibrary(benchmark::State& state) {
  const std::vector<GroupValue> received = Received(Input().words);
  const GroupValue* values = received.data();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(values[i].GetAsFloat16Int());
    i = (i + 1) % kInputs;
  }
}

void Float16DecodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeFloat16(in.words[i]));
    i = (i + 1) % kInputs;
  }
}

void Float16EncodeLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  std::vector<GroupValue> sized = Sized(2);
  GroupValue* values = sized.data();
  std::size_t i = 0;
  for (auto _ : state) {
    values[i].SetAsFloat16(in.values[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

void Float16EncodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  unsigned char out[kInputs][2] = {};
  std::size_t i = 0;
  for (auto _ : state) {
    EncodeFloat16(in.values[i], out[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

// The integer encoder alone on the varied hundredths: how the halvings of
// the library's closed form compare with a loop of up to fifteen.

void Float16IntEncodeLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  std::vector<GroupValue> sized = Sized(2);
  GroupValue* values = sized.data();
  std::size_t i = 0;
  for (auto _ : state) {
    values[i % kInputs].SetAsFloat16Int(in.hundredths[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kVariedInputs;
  }
}

void Float16IntEncodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  unsigned char out[kInputs][2] = {};
  std::size_t i = 0;
  for (auto _ : state) {
    EncodeFloat16Int(in.hundredths[i], out[i % kInputs]);
    benchmark::ClobberMemory();
    i = (i + 1) % kVariedInputs;
  }
}

// 32-bit unsigned.

void Unsigned32DecodeLibrary(benchmark::State& state) {
  const std::vector<GroupValue> received = Received(Input().longs);
  const GroupValue* values = received.data();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(values[i].GetAsUnsigned32());
    i = (i + 1) % kInputs;
  }
}

void Unsigned32DecodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeUnsigned32(in.longs[i]));
    i = (i + 1) % kInputs;
  }
}

void Unsigned32EncodeLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  std::vector<GroupValue> sized = Sized(4);
  GroupValue* values = sized.data();
  std::size_t i = 0;
  for (auto _ : state) {
    values[i].SetAsUnsigned32(in.integers[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

void Unsigned32EncodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  unsigned char out[kInputs][4] = {};
  std::size_t i = 0;
  for (auto _ : state) {
    EncodeUnsigned32(in.integers[i], out[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

// Date-time with every field and flag.

void GetDateTime(const GroupValue& value, DateTime* t) {
  value.GetAsDateTime(&t->day, &t->month, &t->year, &t->hour, &t->minutes,
                      &t->seconds, &t->dayOfWeek, &t->fault, &t->workingDay,
                      &t->noWorkingDay, &t->noYear, &t->noDate, &t->noDayOfWeek,
                      &t->noTime, &t->summerTime, &t->clockQuality);
}

void SetDateTime(GroupValue& value, const DateTime& t) {
  value.SetAsDateTime(t.day, t.month, t.year, t.hour, t.minutes, t.seconds,
                      t.dayOfWeek, t.fault, t.workingDay, t.noWorkingDay,
                      t.noYear, t.noDate, t.noDayOfWeek, t.noTime, t.summerTime,
                      t.clockQuality);
}

void DateTimeDecodeLibrary(benchmark::State& state) {
  const std::vector<GroupValue> received = Received(Input().dateTimes);
  const GroupValue* values = received.data();
  DateTime t;
  std::size_t i = 0;
  for (auto _ : state) {
    GetDateTime(values[i], &t);
    benchmark::DoNotOptimize(t);
    i = (i + 1) % kInputs;
  }
}

void DateTimeDecodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  DateTime t;
  std::size_t i = 0;
  for (auto _ : state) {
    PlainGetDateTime(in.dateTimes[i], &t);
    benchmark::DoNotOptimize(t);
    i = (i + 1) % kInputs;
  }
}

void DateTimeEncodeLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  std::vector<GroupValue> sized = Sized(8);
  GroupValue* values = sized.data();
  std::size_t i = 0;
  for (auto _ : state) {
    SetDateTime(values[i], in.times[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

void DateTimeEncodeBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  unsigned char out[kInputs][8] = {};
  std::size_t i = 0;
  for (auto _ : state) {
    PlainSetDateTime(in.times[i], out[i]);
    benchmark::ClobberMemory();
    i = (i + 1) % kInputs;
  }
}

// Receiving one telegram: the payload of 2 bytes wrapped in a BinaryData,
// a GroupValue built from it and decoded, against two vector copies and
// the plain decoder.

void ReceiveLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  std::size_t i = 0;
  for (auto _ : state) {
    const BinaryData payload(in.words[i], 2);
    const GroupValue value(payload);
    benchmark::DoNotOptimize(value.GetAsFloat16Int());
    i = (i + 1) % kInputs;
  }
}

void ReceiveBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::vector<unsigned char> payload(in.words[i], in.words[i] + 2);
    const std::vector<unsigned char> value(payload);
    benchmark::DoNotOptimize(DecodeFloat16(value.data()));
    i = (i + 1) % kInputs;
  }
}

// Receiving one telegram the way the headers advise: one BinaryData and one
// GroupValue kept for the group address, the payload written into the
// former and the latter refilled from it; no allocation per telegram. The
// baseline keeps two vectors the same way.
void ReceiveRefillLibrary(benchmark::State& state) {
  const Inputs& in = Input();
  BinaryData payload(std::vector<unsigned char>(2, 0));
  GroupValue value(payload);
  std::size_t i = 0;
  for (auto _ : state) {
    payload.SetUInt8Value(0, in.words[i][0]);
    payload.SetUInt8Value(1, in.words[i][1]);
    value.SetRawData(payload);
    benchmark::DoNotOptimize(value.GetAsFloat16Int());
    i = (i + 1) % kInputs;
  }
}

void ReceiveRefillBaseline(benchmark::State& state) {
  const Inputs& in = Input();
  std::vector<unsigned char> payload(2), value(2);
  std::size_t i = 0;
  for (auto _ : state) {
    payload[0] = in.words[i][0];
    payload[1] = in.words[i][1];
    value = payload;
    benchmark::DoNotOptimize(DecodeFloat16(value.data()));
    i = (i + 1) % kInputs;
  }
}

bool SameDateTime(const DateTime& a, const DateTime& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year &&
         a.hour == b.hour && a.minutes == b.minutes && a.seconds == b.seconds &&
         a.dayOfWeek == b.dayOfWeek && a.fault == b.fault &&
         a.workingDay == b.workingDay && a.noWorkingDay == b.noWorkingDay &&
         a.noYear == b.noYear && a.noDate == b.noDate &&
         a.noDayOfWeek == b.noDayOfWeek && a.noTime == b.noTime &&
         a.summerTime == b.summerTime && a.clockQuality == b.clockQuality;
}

template <std::size_t N>
bool SameBytes(const GroupValue& value, const unsigned char (&bytes)[N]) {
  unsigned char out[N];
  value.GetRawData().GetBinaryData(out, 0, N);
  return value.GetRawData().GetSize() == N && std::memcmp(out, bytes, N) == 0;
}

// Checks that each baseline computes what the library computes, on every
// input of the benchmarks and on the whole range of two-byte words.
void CheckBaselines() {
  bool float16 = true;
  for (unsigned int w = 0; w <= 0xFFFF; ++w) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(w)};
    float16 = float16 && GroupValue(BinaryData(bytes, 2)).GetAsFloat16Int() ==
                             DecodeFloat16(bytes);
  }
  Agree("Float16Decode", float16);
  const Inputs& in = Input();
  bool encode16 = true, encode16int = true, decode32 = true, encode32 = true;
  bool decodeTime = true, encodeTime = true;
  for (std::size_t i = 0; i < kInputs; ++i) {
    GroupValue value;
    unsigned char b2[2], b4[4], b8[8];
    value.SetAsFloat16(in.values[i]);
    EncodeFloat16(in.values[i], b2);
    encode16 = encode16 && SameBytes(value, b2);
    decode32 =
        decode32 && GroupValue(BinaryData(in.longs[i], 4)).GetAsUnsigned32() ==
                        DecodeUnsigned32(in.longs[i]);
    value = GroupValue();
    value.SetAsUnsigned32(in.integers[i]);
    EncodeUnsigned32(in.integers[i], b4);
    encode32 = encode32 && SameBytes(value, b4);
    DateTime mine, theirs;
    PlainGetDateTime(in.dateTimes[i], &mine);
    GetDateTime(GroupValue(BinaryData(in.dateTimes[i], 8)), &theirs);
    decodeTime = decodeTime && SameDateTime(mine, theirs);
    value = GroupValue();
    SetDateTime(value, in.times[i]);
    PlainSetDateTime(in.times[i], b8);
    encodeTime = encodeTime && SameBytes(value, b8);
  }
  for (std::int32_t h : in.hundredths) {
    GroupValue value;
    unsigned char b2[2];
    value.SetAsFloat16Int(h);
    EncodeFloat16Int(h, b2);
    encode16int = encode16int && SameBytes(value, b2);
  }
  Agree("Float16Encode", encode16);
  Agree("Float16IntEncode", encode16int);
  Agree("Unsigned32Decode", decode32);
  Agree("Unsigned32Encode", encode32);
  Agree("DateTimeDecode", decodeTime);
  Agree("DateTimeEncode", encodeTime);
}

}  // namespace

void RegisterCodecBenchmarks() {
  CheckBaselines();
  RegisterPair("Float16Decode", Float16DecodeLibrary, Float16DecodeBaseline,
               2.0);
  RegisterPair("Float16Encode", Float16EncodeLibrary, Float16EncodeBaseline,
               2.0);
  RegisterPair("Float16IntEncode", Float16IntEncodeLibrary,
               Float16IntEncodeBaseline, 2.0);
  RegisterPair("Unsigned32Decode", Unsigned32DecodeLibrary,
               Unsigned32DecodeBaseline, 2.0);
  RegisterPair("Unsigned32Encode", Unsigned32EncodeLibrary,
               Unsigned32EncodeBaseline, 2.0);
  RegisterPair("DateTimeDecode", DateTimeDecodeLibrary, DateTimeDecodeBaseline,
               2.0);
  RegisterPair("DateTimeEncode", DateTimeEncodeLibrary, DateTimeEncodeBaseline,
               2.0);
  RegisterPair("Receive", ReceiveLibrary, ReceiveBaseline, 1.6);
  RegisterPair("ReceiveRefill", ReceiveRefillLibrary, ReceiveRefillBaseline,
               2.0);
}

}  // namespace morvane_bench
