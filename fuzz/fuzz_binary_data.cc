// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: a random program of BinaryData operations at random
// positions and counts, each checked against a plain model of the buffer
// kept here: a vector of bytes changed one byte at a time, with every range
// end computed in 64 bits.
//
// Positions cluster at the end of the buffer and just below 2^32, where the
// tolerant reads and the rejected writes turn. Writes that would grow the
// buffer beyond kMaxSize are not made (the process would only measure the
// allocator); reads and rejected writes are made at any position.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "morvane/binary_data.h"

namespace {

using Morvane::BinaryData;
using morvane_fuzz::Hex;
using morvane_fuzz::Input;
using Bytes = std::vector<unsigned char>;
using morvane_fuzz::ContentsOf;

constexpr std::uint64_t kLastEnd = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxSize = 1u << 12;
constexpr unsigned int kMaxSteps = 512;

// The model of one buffer and the expected results of each operation.
struct Model {
  Bytes bytes;

  // Tolerant read of width bytes: 0 for an unrepresentable range, else the
  // big-endian number of the bytes that exist from position on.
  std::uint32_t Read(std::uint32_t position, unsigned int width) const {
    if (std::uint64_t{position} + width > kLastEnd) return 0;
    std::uint32_t value = 0;
    for (std::uint64_t at = position; at < std::uint64_t{position} + width;
         ++at) {
      if (at >= bytes.size()) break;
      value = value * 256u + bytes[at];
    }
    return value;
  }

  std::string String(std::uint32_t position) const {
    std::string text;
    for (std::uint64_t at = position; at < bytes.size() && bytes[at] != 0; ++at)
      text += static_cast<char>(bytes[at]);
    return text;
  }

  // The count bytes from position, zeros outside the buffer.
  Bytes Range(std::uint32_t position, std::uint32_t count) const {
    Bytes out(count, 0);
    if (std::uint64_t{position} + count > kLastEnd) return out;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t at = std::uint64_t{position} + i;
      if (at < bytes.size()) out[i] = bytes[at];
    }
    return out;
  }

  std::string Text() const {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
      if (i != 0) text += ' ';
      text += pair;
    }
    return text;
  }

  // A growing write of source at position. REQUIRES: a representable range.
  void Write(std::uint32_t position, const Bytes& source) {
    const std::uint64_t end = std::uint64_t{position} + source.size();
    if (end > bytes.size()) bytes.resize(end, 0);
    for (std::size_t i = 0; i < source.size(); ++i)
      bytes[position + i] = source[i];
  }
};

// The bytes of the low width bytes of value, most significant first.
Bytes BigEndian(std::uint64_t value, unsigned int width) {
  Bytes out(width);
  for (unsigned int i = 0; i < width; ++i)
    out[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
  return out;
}

void CheckSame(const BinaryData& data, const Model& model, const char* step) {
  FUZZ_CHECK(data.GetSize() == model.bytes.size(),
             "after %s: size %u, model %zu", step, data.GetSize(),
             model.bytes.size());
  const Bytes actual = ContentsOf(data);
  FUZZ_CHECK(actual == model.bytes, "after %s:\n  bytes %s\n  model %s", step,
             Hex(actual).c_str(), Hex(model.bytes).c_str());
}

// What a write of count bytes at position must do.
enum class Expect { kWrite, kReject, kTooLarge };

Expect ExpectWrite(const Model& model, std::uint32_t position,
                   std::uint64_t count) {
  const std::uint64_t end = std::uint64_t{position} + count;
  // A write of nothing is never rejected; it only extends to position.
  if (count != 0 && end > kLastEnd) return Expect::kReject;
  if (end > model.bytes.size() && end > kMaxSize) return Expect::kTooLarge;
  return Expect::kWrite;
}

// Runs write on data and checks it against the model's expectation:
// applied, or rejected with std::out_of_range and nothing changed.
template <typename Write>
void CheckWrite(BinaryData& data, Model& model, const char* step,
                std::uint32_t position, const Bytes& source, Write write) {
  const Expect expect = ExpectWrite(model, position, source.size());
  if (expect == Expect::kTooLarge) return;
  bool rejected = false;
  try {
    write();
  } catch (const std::out_of_range&) {
    rejected = true;
  }
  FUZZ_CHECK(rejected == (expect == Expect::kReject),
             "%s at 0x%08X of %zu bytes: %s", step, position, source.size(),
             rejected ? "rejected" : "not rejected");
  if (!rejected) model.Write(position, source);
  CheckSame(data, model, step);
}

// A new buffer from one of the constructors, and its model.
BinaryData Construct(Input& in, Model& model) {
  switch (in.Below(6)) {
    case 0:
      model.bytes.clear();
      return BinaryData();
    case 1: {
      const unsigned char value = in.Byte();
      model.bytes = Bytes{value};
      return BinaryData(value);
    }
    case 2: {
      const unsigned short value = static_cast<unsigned short>(in.Bits(2));
      model.bytes = BigEndian(value, 2);
      return BinaryData(value);
    }
    case 3: {
      const unsigned long value = static_cast<unsigned long>(in.Bits(8));
      model.bytes = BigEndian(value, 4);
      return BinaryData(value);
    }
    case 4: {
      model.bytes = in.Bytes(40);
      return BinaryData(model.bytes.empty() ? nullptr : model.bytes.data(),
                        static_cast<unsigned int>(model.bytes.size()));
    }
    default:
      model.bytes = in.Bytes(40);
      return BinaryData(model.bytes);
  }
}

void Step(Input& in, BinaryData& data, Model& model) {
  const std::uint32_t size = static_cast<std::uint32_t>(model.bytes.size());
  const unsigned int op = in.Below(17);
  const std::uint32_t position = in.Position(size);
  switch (op) {
    case 0:
    case 1:
    case 2:
    case 3: {
      const unsigned int width = op + 1;
      std::uint32_t actual = 0;
      switch (width) {
        case 1:
          actual = data.GetUInt8Value(position);
          break;
        case 2:
          actual = data.GetUInt16Value(position);
          break;
        case 3:
          actual = static_cast<std::uint32_t>(data.GetUInt24Value(position));
          break;
        default:
          actual = static_cast<std::uint32_t>(data.GetUInt32Value(position));
      }
      const std::uint32_t expected = model.Read(position, width);
      FUZZ_CHECK(actual == expected,
                 "%u-byte read at 0x%08X of %s: 0x%X, model 0x%X", width,
                 position, Hex(model.bytes).c_str(), actual, expected);
      if (width >= 3) {
        const unsigned long wide = width == 3 ? data.GetUInt24Value(position)
                                              : data.GetUInt32Value(position);
        FUZZ_CHECK(wide == expected, "wide read at 0x%08X", position);
      }
      break;
    }
    case 4: {
      const std::string actual = data.GetStringValue(position);
      FUZZ_CHECK(actual == model.String(position),
                 "GetStringValue(0x%08X) on %s: %zu characters", position,
                 Hex(model.bytes).c_str(), actual.size());
      break;
    }
    case 5: {
      // Counts are small, or any when the range is unrepresentable (then
      // nothing may be written, so no room is needed).
      const std::uint32_t count = in.Bool() ? in.Position(0) : in.Below(300);
      const std::uint64_t end = std::uint64_t{position} + count;
      const bool writes = count != 0 && end <= kLastEnd;
      if (writes && count > 4096) break;
      const std::size_t room = writes ? count : 0;
      Bytes out(room + 16, 0xA5);
      data.GetBinaryData(out.data(), position, count);
      Bytes expected(room + 16, 0xA5);
      if (writes) {
        const Bytes range = model.Range(position, count);
        std::copy(range.begin(), range.end(), expected.begin());
      }
      FUZZ_CHECK(out == expected, "GetBinaryData(0x%08X, %u) on %s wrote %s",
                 position, count, Hex(model.bytes).c_str(), Hex(out).c_str());
      break;
    }
    case 6: {
      const std::uint32_t count =
          in.Bool() ? in.Position(size - position) : in.Below(300);
      if (count > kMaxSize) break;
      const BinaryData range = data.GetRange(position, count);
      const Bytes actual = ContentsOf(range);
      FUZZ_CHECK(actual == model.Range(position, count),
                 "GetRange(0x%08X, %u) on %s gave %s", position, count,
                 Hex(model.bytes).c_str(), Hex(actual).c_str());
      break;
    }
    case 7: {
      const std::string text = data.ToString();
      FUZZ_CHECK(text == model.Text(), "ToString of %s gave %.200s",
                 Hex(model.bytes).c_str(), text.c_str());
      break;
    }
    case 8: {
      const unsigned char value = in.Byte();
      CheckWrite(data, model, "SetUInt8Value", position, BigEndian(value, 1),
                 [&] { data.SetUInt8Value(position, value); });
      break;
    }
    case 9: {
      const unsigned short value = static_cast<unsigned short>(in.Bits(2));
      CheckWrite(data, model, "SetUInt16Value", position, BigEndian(value, 2),
                 [&] { data.SetUInt16Value(position, value); });
      break;
    }
    case 10: {
      // Bits above the low 24 (and, where long is wider, above 32) are
      // given too: they must be dropped.
      const unsigned long value = static_cast<unsigned long>(in.Bits(8));
      CheckWrite(data, model, "SetUInt24Value", position, BigEndian(value, 3),
                 [&] { data.SetUInt24Value(position, value); });
      break;
    }
    case 11: {
      const unsigned long value = static_cast<unsigned long>(in.Bits(8));
      CheckWrite(data, model, "SetUInt32Value", position, BigEndian(value, 4),
                 [&] { data.SetUInt32Value(position, value); });
      break;
    }
    case 12: {
      const std::uint32_t count = in.Bool() ? in.Position(0) : in.Below(200);
      const unsigned char value = in.Byte();
      if (ExpectWrite(model, position, count) == Expect::kTooLarge) break;
      // The model's source is only made for writes that happen.
      const Bytes source(
          ExpectWrite(model, position, count) == Expect::kWrite ? count : 0,
          value);
      if (ExpectWrite(model, position, count) == Expect::kReject) {
        bool rejected = false;
        try {
          data.Fill(position, count, value);
        } catch (const std::out_of_range&) {
          rejected = true;
        }
        FUZZ_CHECK(rejected, "Fill(0x%08X, %u) not rejected", position, count);
        CheckSame(data, model, "rejected Fill");
      } else {
        CheckWrite(data, model, "Fill", position, source,
                   [&] { data.Fill(position, count, value); });
      }
      break;
    }
    case 13: {
      // From another buffer, or from this one itself (the copy is taken
      // before the growth).
      if (in.Bool()) {
        const Bytes source = model.bytes;
        CheckWrite(data, model, "SetRange from itself", position, source,
                   [&] { data.SetRange(position, data); });
      } else {
        const Bytes source = in.Bytes(48);
        const BinaryData other(source);
        CheckWrite(data, model, "SetRange", position, source,
                   [&] { data.SetRange(position, other); });
        CheckSame(other, Model{source}, "SetRange (source)");
      }
      break;
    }
    case 14: {
      Model fresh;
      BinaryData other = Construct(in, fresh);
      CheckSame(other, fresh, "construction");
      data = other;
      model = fresh;
      CheckSame(data, model, "assignment");
      // Copies are deep: changing one leaves the other.
      other.SetUInt8Value(0, static_cast<unsigned char>(~fresh.Read(0, 1)));
      CheckSame(data, model, "write to the assigned-from buffer");
      break;
    }
    case 15: {
      BinaryData copy(data);
      CheckSame(copy, model, "copy construction");
      copy.Fill(0, size + 1u, 0x5A);
      CheckSame(data, model, "write to a copy");
      BinaryData& self = data;
      data = self;
      CheckSame(data, model, "self-assignment");
      break;
    }
    default:
      FUZZ_CHECK(data.GetSize() == size, "GetSize %u, model %u", data.GetSize(),
                 size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Input in(data, size);
  Model model;
  BinaryData buffer = Construct(in, model);
  CheckSame(buffer, model, "construction");
  for (unsigned int step = 0; step < kMaxSteps && !in.Empty(); ++step)
    Step(in, buffer, model);
  return 0;
}
