// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: a GroupValue made from random bytes with a derived or an
// explicit defined size, then a random program of typed accessors,
// SetRawData, copies and assignments. Each step is checked against a model
// written here from the KNX layouts: the bytes and the defined size kept
// apart, every getter decoded and every setter encoded one field at a time
// in 64-bit arithmetic, and the two-byte float encoded by its halving
// algorithm and its double rounding step by step.
//
// The size rule is checked both ways: an accessor whose own size is neither
// the defined size nor 0 must throw GroupValueException("Size mismatch")
// and change nothing (not even a getter's output fields); any other
// accessor must not throw, and a setter then adopts its own size.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/accessors.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_fuzz::Hex;
using morvane_fuzz::Input;
using Bytes = std::vector<unsigned char>;
using morvane_fuzz::ContentsOf;
using Fields = std::vector<long long>;
using Day = GroupValue::DayOfWeek;

// Bounds the work for one input. The loop in LLVMFuzzerTestOneInput also stops as soon as the
// input is used up.
constexpr unsigned int kMaxSteps = 256;

// The bytes and the defined size are independent: three bytes may carry a defined size of 112. A
// size of 0 means undefined, and every accessor is then accepted. Nothing here derives one from
// the other; the steps that need it call DerivedSize.
struct Model {
  Bytes bytes;
  unsigned int size = 0;

  // Bytes past the end read as 0, so a getter's expected fields can be computed on a buffer
  // shorter than its layout.
  unsigned int Byte(unsigned int position) const {
    return position < bytes.size() ? bytes[position] : 0u;
  }
  // Big-endian number of the bytes that exist among the first width.
  std::uint32_t Read(unsigned int width) const {
    // Missing bytes are not padded on the right: the single byte 12 read with width 2 gives
    // 0x0012, not 0x1200.
    std::uint32_t value = 0;
    for (unsigned int i = 0; i < width && i < bytes.size(); ++i)
      value = value * 256u + bytes[i];
    return value;
  }
  // Grows with zeros but never shrinks. A setter accepted on a longer buffer therefore leaves the
  // bytes after its own as they were: a boolean written to five bytes changes only the first.
  void Write(unsigned int position, unsigned int byte) {
    if (position >= bytes.size()) bytes.resize(position + 1, 0);
    bytes[position] = static_cast<unsigned char>(byte & 0xFFu);
  }
  // Goes through Write, so a short buffer grows to width. With width 2, 0x0C1A is stored as 0C,
  // then 1A.
  void WriteBigEndian(std::uint64_t value, unsigned int width) {
    for (unsigned int i = 0; i < width; ++i)
      Write(i, static_cast<unsigned int>(value >> (8 * (width - 1 - i))));
  }
};

// No bytes or a single one leave the size undefined, since the accessors of 1 to 8 bits all keep
// their value in byte 0. From two bytes on the count decides: three bytes give 24.
unsigned int DerivedSize(std::size_t count) {
  return count < 2 ? 0u : static_cast<unsigned int>(8 * count);
}

// The low 8 bits of a possibly negative number.
unsigned int LowByte(long long value) {
  // Conversion to unsigned is modulo 2^64, so negative numbers keep their two's complement bits:
  // -5 gives 0xFB.
  return static_cast<unsigned int>(static_cast<unsigned long long>(value) &
                                   0xFFu);
}

// Doubles are compared by their bits, because a NaN is unequal to itself and 0.0 equals -0.0 under
// ==.
std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The two-byte float word for a value in hundredths: alternate truncating
// and rounding halvings while the mantissa does not fit 12 bits, at most
// fifteen, then clamp.
unsigned int Float16Word(long long hundredths) {
  // The marker for an invalid value maps to the marker word. Large positive values end at the same
  // word through the clamp, with exponent 15 and mantissa 2047.
  if (hundredths == 0x7FFFFFFF) return 0x7FFF;
  long long m = hundredths;
  unsigned int e = 0;
  // 2100 hundredths need one halving: m is 1050 and e is 1, which makes the word 0x0C1A. 4098
  // needs two: the first truncates to 2049, still too large, and the second rounds to 1025, so the
  // word 0x1401 stands for 4100.
  while ((m < -2048 || m > 2047) && e < 15) {
    ++e;
    // On even halvings one is added away from zero first, so that the truncating division rounds
    // halves away from zero. m cannot be 0 here, as the loop runs only outside the mantissa's
    // range.
    if (e % 2 == 0) m += m > 0 ? 1 : -1;
    m /= 2;  // truncates toward zero
  }
  // Has an effect only when fifteen halvings were not enough; a loop that ended earlier left m in
  // range.
  if (m > 2047) m = 2047;
  if (m < -2048) m = -2048;
  // The mantissa is a two's complement number split around the exponent: its sign in bit 15, its
  // low 11 bits at the bottom. -1 gives 0x87FF and -2048 gives 0x8000.
  const unsigned int sign = m < 0 ? 0x8000u : 0u;
  return sign | (e << 11) | static_cast<unsigned int>(m & 0x7FF);
}

// The hundredths of a word: M * 2^E, the marker 0x7FFF apart.
long long Float16Hundredths(unsigned int word) {
  if (word == 0x7FFF) return 0x7FFFFFFF;
  // The sign bit weighs -2048, so 0x87FF decodes to 2047 - 2048 = -1. For 0x0C1A the mantissa is
  // 1050 and the exponent 1, which gives 2100.
  long long m = word & 0x7FF;
  if (word & 0x8000) m -= 2048;
  return m * (1ll << ((word >> 11) & 15));
}

// The hundredths SetAsFloat16 passes on: half a hundredth away from zero,
// times 100, truncated; products beyond 32 bits saturate.
long long Float16Round(double x) {
  if (std::isnan(x)) return 0x7FFFFFFF;
  // Zero takes the minus branch: -0.005 times 100 is -0.5, which truncates to 0. For 21.0 the
  // product is about 2100.5 and truncates to 2100.
  const double shifted = x > 0.0 ? x + 0.005 : x - 0.005;
  const double product = shifted * 100.0;
  // The limits are tested on the double, before the cast, because converting an out-of-range
  // double to an integer is undefined; infinities end here too. Each limit lies one past the
  // 32-bit end, since the cast drops the fraction: -2147483648.9 still becomes -2147483648.
  if (!(product < 2147483648.0)) return 0x7FFFFFFF;
  if (!(product > -2147483649.0)) return -2147483648ll;
  return static_cast<long long>(product);
}

// Runs call; true when it threw GroupValueException("Size mismatch"). Any
// other exception reaches libFuzzer as a crash.
template <typename Call>
bool Refused(const char* name, Call call) {
  try {
    call();
  } catch (const GroupValueException& e) {
    FUZZ_CHECK(std::strcmp(e.what(), "Size mismatch") == 0, "%s threw \"%s\"",
               name, e.what());
    return true;
  }
  return false;
}

// Compares the whole state, defined size and bytes. It runs after refused calls as well, which is
// how a refused setter that changed something is found.
void CheckState(const GroupValue& value, const Model& model, const char* step) {
  FUZZ_CHECK(value.GetDefinedSize() == model.size,
             "after %s: defined size %u, model %u", step,
             value.GetDefinedSize(), model.size);
  const Bytes bytes = ContentsOf(value.GetRawData());
  FUZZ_CHECK(bytes == model.bytes, "after %s:\n  bytes %s\n  model %s", step,
             Hex(bytes).c_str(), Hex(model.bytes).c_str());
}

std::string Show(const Fields& fields) {
  std::string text;
  for (long long f : fields) text += std::to_string(f) + " ";
  return text;
}

// A getter: refused exactly when the size rule says so, else the model's
// fields; the value is unchanged either way.
template <typename Get>
void CheckGetter(const GroupValue& value, const Model& model, const char* name,
                 unsigned int own, const Fields& expected, Get get) {
  // A defined size of 16 lets only accessors with an own size of 16 through; 0 lets each one
  // through.
  const bool refuse = model.size != 0 && model.size != own;
  Fields actual;
  const bool refused = Refused(name, [&] { actual = get(); });
  FUZZ_CHECK(refused == refuse, "%s on defined size %u: %s", name, model.size,
             refused ? "refused" : "accepted");
  if (!refused) {
    FUZZ_CHECK(actual == expected,
               "%s of %s (size %u):\n  got   %s\n  model %s", name,
               Hex(model.bytes).c_str(), model.size, Show(actual).c_str(),
               Show(expected).c_str());
  }
  // Also catches a getter that adopts its own size on an undefined value: the model still says 0
  // here.
  CheckState(value, model, name);
}

// A setter: refused exactly when the size rule says so; else it adopts its
// own size and writes what encode() writes into the model.
template <typename Set, typename Encode>
void CheckSetter(GroupValue& value, Model& model, const char* name,
                 unsigned int own, Set set, Encode encode) {
  // Worked out before the call, from the size the setter will meet; further down the model's size
  // may already be the new one.
  const bool refuse = model.size != 0 && model.size != own;
  // Kept for the failure message alone, because encode overwrites the starting state in the model.
  const Model before = model;
  const bool refused = Refused(name, set);
  FUZZ_CHECK(refused == refuse, "%s on defined size %u: %s", name, model.size,
             refused ? "refused" : "accepted");
  if (!refused) {
    // The size is replaced but the bytes are not cleared: encode writes over the old buffer, as
    // the setter must.
    model.size = own;
    encode(model);
  }
  // CheckState knows only the state after the call, so the state the setter started from is
  // printed first.
  if (value.GetDefinedSize() != model.size ||
      ContentsOf(value.GetRawData()) != model.bytes) {
    std::fprintf(stderr, "%s on %s (size %u)\n", name,
                 Hex(before.bytes).c_str(), before.size);
  }
  CheckState(value, model, name);
}

// Numbers where the codecs' arithmetic turns, small ones, the ends of the
// int range (where an unguarded year - 1900 or shift overflows), and any.
int Extreme(Input& in) {
  // The offset reaches beyond 1900, so years near the low end fall on both sides of the point
  // where year - 1900 leaves the int range. The lowest int is written as -2147483647 - 1 because
  // 2147483648 is no int literal.
  const int offset = static_cast<int>(in.Below(2000));
  return in.Bool() ? -2147483647 - 1 + offset : 2147483647 - offset;
}

// One source serves hours, minutes, days, months and years alike, so each field also meets numbers
// outside its own range: small ones past 60 and 100, negative ones, and years on both sides of
// 1900.
int CalendarNumber(Input& in) {
  switch (in.Below(5)) {
    case 0:
      return static_cast<int>(in.Below(140));
    case 1:
      return static_cast<int>(in.Below(400)) - 200;
    case 2:
      return 1850 + static_cast<int>(in.Below(350));
    case 3:
      return Extreme(in);
    default:
      return in.I32();
  }
}

// The small numbers go past 7, the largest that three bits hold. The encoders keep only the low
// three bits of a day, so 9 is stored as 1.
Day DayNumber(Input& in) {
  switch (in.Below(3)) {
    case 0:
      return static_cast<Day>(in.Below(10));
    case 1:
      return static_cast<Day>(Extreme(in));
    default:
      return static_cast<Day>(in.I32());
  }
}

long long HundredthsNumber(Input& in) {
  static const long long kTurns[] = {
      0,         2047,      2048,       -2048,      -2049,
      4095,      4098,      67043328,   67065173,   67065174,
      -67097941, -67097942, 0x7FFFFFFF, 0x7FFFFFFE, -2147483647 - 1};
  switch (in.Below(3)) {
    case 0:
      // Moves from four below to four above a listed number, so both sides of each turn are tried.
      // The type is long long because 0x7FFFFFFF plus 4 no longer fits 32 bits.
      return kTurns[in.Below(15)] + static_cast<int>(in.Below(9)) - 4;
    case 1:
      // Any magnitude, so that every exponent is reached.
      return static_cast<long long>(in.I32()) >> in.Below(32);
    default:
      return in.I32();
  }
}

double DoubleNumber(Input& in) {
  switch (in.Below(3)) {
    case 0:
      // Near a half hundredth, where the rounding turns.
      return static_cast<double>(HundredthsNumber(in)) * 0.01 +
             (static_cast<int>(in.Below(5)) - 2) * 0.0025;
    // Dividing by 100.0 and multiplying by 0.01 can differ in the last bit, so both neighbours of
    // the same decimal are fed to the rounding.
    case 1:
      return static_cast<double>(HundredthsNumber(in)) / 100.0;
    default:
      return in.Double();  // any bit pattern: NaNs, infinities, subnormals
  }
}

// Returns a value and sets model to the state it must have. The bytes are drawn before the
// constructor is chosen, so the default constructor's case has to clear them again.
GroupValue Construct(Input& in, Model& model) {
  static const unsigned int kSizes[] = {0, 1,  2,  3,  4,  5,  6,   7,
                                        8, 16, 24, 32, 40, 64, 112, 120};
  model.bytes = in.Bytes(20);
  const BinaryData data(model.bytes);
  switch (in.Below(4)) {
    case 0:
      model.bytes.clear();
      model.size = 0;
      return GroupValue();
    case 1:
      model.size = DerivedSize(model.bytes.size());
      return GroupValue(data);
    case 2:
      // The listed sizes ignore the number of bytes, so a value may be too short or too long for
      // its size. 7, 40 and 120 match no setter called below, so such a value refuses them all.
      model.size = kSizes[in.Below(16)];
      return GroupValue(data, model.size);
    default:
      model.size = in.U32();
      return GroupValue(data, model.size);
  }
}

void Step(Input& in, GroupValue& value, Model& model) {
  // Getter expectations are read through this const view before the call. In the setters' encode
  // lambdas the parameter m hides it; there it is the same model, but writable.
  const Model& m = model;
  // Several labels on one case raise its share of the steps. The numbers 44 to 47 have no label
  // and go to the default case, which tries the whole accessor table.
  switch (in.Below(48)) {
    case 0:
      // Only bit 0 counts: the byte FE reads as false.
      CheckGetter(value, m, "GetAsBoolean", 1, {m.Byte(0) & 1},
                  [&] { return Fields{value.GetAsBoolean()}; });
      break;
    case 1: {
      const bool v = in.Bool();
      // The whole byte is written, so setting false on FF leaves 00, not FE.
      CheckSetter(
          value, model, "SetAsBoolean", 1, [&] { value.SetAsBoolean(v); },
          [&](Model& m) { m.Write(0, v ? 1 : 0); });
      break;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      // Unsigned fields of 2 to 6 bits in the low bits of byte 0.
      const unsigned int width = 2 + in.Below(5);
      // The width is also the accessor's own size. With width 3 the mask is 7: a getter ignores
      // the upper five bits of byte 0, and a setter given FF must store 07, dropping the excess
      // and clearing the rest of the byte.
      const unsigned int mask = (1u << width) - 1;
      const unsigned char v = in.Byte();
      if (in.Bool()) {
        CheckGetter(value, m, "GetAsUnsignedN", width, {m.Byte(0) & mask}, [&] {
          switch (width) {
            case 2:
              return Fields{value.GetAsUnsigned2()};
            case 3:
              return Fields{value.GetAsUnsigned3()};
            case 4:
              return Fields{value.GetAsUnsigned4()};
            case 5:
              return Fields{value.GetAsUnsigned5()};
            default:
              return Fields{value.GetAsUnsigned6()};
          }
        });
      } else {
        CheckSetter(
            value, model, "SetAsUnsignedN", width,
            [&] {
              switch (width) {
                case 2:
                  value.SetAsUnsigned2(v);
                  break;
                case 3:
                  value.SetAsUnsigned3(v);
                  break;
                case 4:
                  value.SetAsUnsigned4(v);
                  break;
                case 5:
                  value.SetAsUnsigned5(v);
                  break;
                default:
                  value.SetAsUnsigned6(v);
              }
            },
            [&](Model& m) { m.Write(0, v & mask); });
      }
      break;
    }
    case 7: {
      const unsigned int b = m.Byte(0);
      // Three readings of one byte: FF is 255 as a character and as unsigned, -1 as signed. The
      // character goes through unsigned char because the signedness of char depends on the
      // platform. When refused, the first getter to throw ends the lambda; the default case tries
      // each getter alone.
      CheckGetter(value, m, "8-bit getters", 8,
                  {b, b, static_cast<signed char>(b)}, [&] {
                    return Fields{static_cast<unsigned char>(value.GetAsChar()),
                                  value.GetAsUnsigned8(), value.GetAsSigned8()};
                  });
      break;
    }
    case 8: {
      const unsigned char v = in.Byte();
      switch (in.Below(3)) {
        case 0:
          CheckSetter(
              value, model, "SetAsChar", 8,
              [&] { value.SetAsChar(static_cast<char>(v)); },
              [&](Model& m) { m.Write(0, v); });
          break;
        case 1:
          CheckSetter(
              value, model, "SetAsUnsigned8", 8,
              [&] { value.SetAsUnsigned8(v); },
              [&](Model& m) { m.Write(0, v); });
          break;
        default:
          CheckSetter(
              value, model, "SetAsSigned8", 8,
              [&] { value.SetAsSigned8(static_cast<signed char>(v)); },
              [&](Model& m) { m.Write(0, v); });
      }
      break;
    }
    case 9: {
      // A buffer of the single byte FF gives 0x00FF, so the signed reading is 255 and not -1. With
      // FF FE the readings are 65534 and -2.
      const std::uint32_t w = m.Read(2);
      CheckGetter(
          value, m, "16-bit getters", 16, {w, static_cast<short>(w)}, [&] {
            return Fields{value.GetAsUnsigned16(), value.GetAsSigned16()};
          });
      break;
    }
    case 10: {
      const unsigned short v = static_cast<unsigned short>(in.Bits(2));
      if (in.Bool()) {
        CheckSetter(
            value, model, "SetAsUnsigned16", 16,
            [&] { value.SetAsUnsigned16(v); },
            [&](Model& m) { m.WriteBigEndian(v, 2); });
      } else {
        CheckSetter(
            value, model, "SetAsSigned16", 16,
            [&] { value.SetAsSigned16(static_cast<short>(v)); },
            [&](Model& m) { m.WriteBigEndian(v, 2); });
      }
      break;
    }
    case 11:
      CheckGetter(value, m, "GetAsUnsigned24", 24, {m.Read(3)}, [&] {
        return Fields{static_cast<long long>(value.GetAsUnsigned24())};
      });
      break;
    case 12: {
      // Bits above the low 24 must be dropped: 0x12345678 is stored as 34 56 78.
      const unsigned long v = static_cast<unsigned long>(in.Bits(8));
      CheckSetter(
          value, model, "SetAsUnsigned24", 24,
          [&] { value.SetAsUnsigned24(v); },
          [&](Model& m) { m.WriteBigEndian(v & 0xFFFFFF, 3); });
      break;
    }
    case 13: {
      const std::uint32_t w = m.Read(4);
      // The same word read as unsigned, signed and float. The float is compared by its bits, so a
      // NaN has to come through with its payload intact.
      CheckGetter(value, m, "32-bit getters", 32,
                  {w, static_cast<std::int32_t>(w), w}, [&] {
                    return Fields{
                        static_cast<long long>(value.GetAsUnsigned32()),
                        static_cast<long long>(value.GetAsSigned32()),
                        FloatBits(value.GetAsFloat32())};
                  });
      break;
    }
    case 14: {
      const std::uint64_t v = in.Bits(8);
      switch (in.Below(3)) {
        case 0:
          CheckSetter(
              value, model, "SetAsUnsigned32", 32,
              [&] { value.SetAsUnsigned32(static_cast<unsigned long>(v)); },
              [&](Model& m) { m.WriteBigEndian(v & 0xFFFFFFFF, 4); });
          break;
        case 1: {
          // Where long is wider than 32 bits, any long: the low 32 count.
          long s;
          // Copying the bits yields negative numbers too, without a conversion that depends on the
          // value's range.
          std::memcpy(&s, &v, sizeof s);
          CheckSetter(
              value, model, "SetAsSigned32", 32,
              [&] { value.SetAsSigned32(s); },
              [&](Model& m) { m.WriteBigEndian(v & 0xFFFFFFFF, 4); });
          break;
        }
        default: {
          // Any float pattern is tried, and NaNs must be stored bit for bit.
          const std::uint32_t bits = static_cast<std::uint32_t>(v);
          float f;
          std::memcpy(&f, &bits, sizeof f);
          CheckSetter(
              value, model, "SetAsFloat32", 32, [&] { value.SetAsFloat32(f); },
              [&](Model& m) { m.WriteBigEndian(bits, 4); });
        }
      }
      break;
    }
    case 15:
    case 16: {
      const long long h = Float16Hundredths(m.Read(2));
      // The getter's result is compared bit for bit, so the expectation must use the same
      // arithmetic: h / 100.0 would differ in the last bit for some words.
      const double d =
          h == 0x7FFFFFFF ? std::nan("") : static_cast<double>(h) * 0.01;
      // The marker word must give this one NaN pattern, not just some NaN.
      const std::uint64_t bits =
          h == 0x7FFFFFFF ? 0x7FF8000000000000u : DoubleBits(d);
      CheckGetter(
          value, m, "two-byte float getters", 16,
          {h, static_cast<long long>(bits)}, [&] {
            return Fields{
                static_cast<long long>(value.GetAsFloat16Int()),
                static_cast<long long>(DoubleBits(value.GetAsFloat16()))};
          });
      break;
    }
    case 17:
    case 18:
    case 19: {
      const long long h = HundredthsNumber(in);
      // HundredthsNumber can step past the 32-bit ends; the narrowing wraps 0x7FFFFFFF + 1 to
      // -2147483648. The setter and the model both receive the wrapped number.
      const long v = static_cast<long>(static_cast<std::int32_t>(h));
      CheckSetter(
          value, model, "SetAsFloat16Int", 16,
          [&] { value.SetAsFloat16Int(v); },
          [&](Model& m) { m.WriteBigEndian(Float16Word(v), 2); });
      break;
    }
    case 20:
    case 21:
    case 22: {
      const double x = DoubleNumber(in);
      // The value is rounded twice, first to hundredths and then by the halvings: 40.98 becomes
      // 4098 and then the word 0x1401, which reads back as 41.
      CheckSetter(
          value, model, "SetAsFloat16", 16, [&] { value.SetAsFloat16(x); },
          [&](Model& m) { m.WriteBigEndian(Float16Word(Float16Round(x)), 2); });
      break;
    }
    case 23:
    case 24: {
      const bool with_day = in.Bool();
      // Byte 0 holds the day in its top three bits and the hour in the low five: 35 is day 1, hour
      // 21. Fields are returned as stored, so an hour of 31 or a minute of 63 is expected as it
      // is. The -7 stands for a day that was not asked for.
      const Fields expected = {
          m.Byte(0) & 0x1F, m.Byte(1) & 0x3F, m.Byte(2) & 0x3F,
          with_day ? static_cast<long long>(m.Byte(0) >> 5) : -7};
      CheckGetter(value, m, "GetAsTimeOfDay", 24, expected, [&] {
        // No decoded field can be negative, so -7 shows an output that was not written.
        int h = -7, min = -7, s = -7;
        Day d = static_cast<Day>(-7);
        value.GetAsTimeOfDay(&h, &min, &s, with_day ? &d : nullptr);
        return Fields{h, min, s, d};
      });
      // A refused getter leaves its output fields alone.
      if (m.size != 0 && m.size != 24) {
        int h = -7, min = -7, s = -7;
        Day d = static_cast<Day>(-7);
        Refused("GetAsTimeOfDay",
                [&] { value.GetAsTimeOfDay(&h, &min, &s, &d); });
        FUZZ_CHECK(h == -7 && min == -7 && s == -7 && d == -7,
                   "refused GetAsTimeOfDay wrote its fields");
      }
      break;
    }
    case 25:
    case 26: {
      // The declarators are evaluated in order, so the draws from the input have a fixed sequence.
      // Drawn as function arguments they could be swapped by another compiler, and a saved input
      // would replay differently.
      const int h = CalendarNumber(in), min = CalendarNumber(in),
                s = CalendarNumber(in);
      const Day d = DayNumber(in);
      CheckSetter(
          value, model, "SetAsTimeOfDay", 24,
          [&] { value.SetAsTimeOfDay(h, min, s, d); },
          [&](Model& m) {
            // The day becomes unsigned before the shift, since shifting a negative number left is
            // undefined in older C++ standards.
            const unsigned long long day =
                static_cast<unsigned long long>(static_cast<long long>(d));
            // The remainders are not masked to their fields, and in C++ they keep the sign: 75
            // minutes store 0F, but -5 minutes store FB, and a negative hour reaches into the day
            // bits.
            m.Write(0, LowByte(h % 24) |
                           LowByte(static_cast<long long>((day << 5) & 0xFFu)));
            m.Write(1, LowByte(min % 60));
            m.Write(2, LowByte(s % 60));
          });
      break;
    }
    case 27:
    case 28: {
      // Seven bits are decoded with a turn after 89: 89 is 2089, 90 is 1990 and 127 is 2027.
      const unsigned int y = m.Byte(2) & 0x7F;
      CheckGetter(
          value, m, "GetAsDate", 24,
          {m.Byte(0) & 0x1F, m.Byte(1) & 0x0F, y <= 89 ? 2000 + y : 1900 + y},
          [&] {
            int d = -7, mon = -7, yr = -7;
            value.GetAsDate(&d, &mon, &yr);
            return Fields{d, mon, yr};
          });
      if (m.size != 0 && m.size != 24) {
        int d = -7, mon = -7, yr = -7;
        Refused("GetAsDate", [&] { value.GetAsDate(&d, &mon, &yr); });
        FUZZ_CHECK(d == -7 && mon == -7 && yr == -7,
                   "refused GetAsDate wrote its fields");
      }
      break;
    }
    case 29:
    case 30: {
      const int d = CalendarNumber(in), mon = CalendarNumber(in),
                yr = CalendarNumber(in);
      CheckSetter(
          value, model, "SetAsDate", 24, [&] { value.SetAsDate(d, mon, yr); },
          [&](Model& m) {
            // Day and month are cut to their bits without a range check: day 32 is stored as 0,
            // month 13 stays 13.
            m.Write(0, LowByte(d) & 0x1F);
            m.Write(1, LowByte(mon) & 0x0F);
            // The century is lost: 1921 and 2021 both store 21. A negative year stores the low
            // byte of its remainder, so -1 gives FF.
            m.Write(2, LowByte(yr % 100));
          });
      break;
    }
    case 31:
    case 32: {
      // Each optional pointer is null or not, at random.
      const unsigned int present = static_cast<unsigned int>(in.Bits(2));
      auto flag = [&](unsigned int i, bool bit) -> long long {
        return (present >> i) & 1 ? bit : -7;
      };
      const unsigned int f = m.Byte(6);
      // In the order of the getter's parameters, not of the bytes: the day is in byte 2, the month
      // in byte 1, the year in byte 0. The year is a plain offset from 1900, up to 2155, without
      // the two-digit turn of GetAsDate.
      const Fields expected = {
          m.Byte(2) & 0x1F,
          m.Byte(1) & 0x0F,
          1900 + m.Byte(0),
          m.Byte(3) & 0x1F,
          m.Byte(4) & 0x3F,
          m.Byte(5) & 0x3F,
          (present >> 9) & 1 ? static_cast<long long>(m.Byte(3) >> 5) : -7,
          flag(0, f & 0x80),
          flag(1, f & 0x40),
          flag(2, f & 0x20),
          flag(3, f & 0x10),
          flag(4, f & 0x08),
          flag(5, f & 0x04),
          flag(6, f & 0x02),
          flag(7, f & 0x01),
          flag(8, m.Byte(7) & 0x80)};
      auto get = [&] {
        int d = -7, mon = -7, yr = -7, h = -7, min = -7, s = -7;
        Day day = static_cast<Day>(-7);
        bool flags[9];
        std::memset(flags, 0x55, sizeof flags);  // neither false nor true
        auto p = [&](unsigned int i) {
          return (present >> i) & 1 ? &flags[i] : nullptr;
        };
        value.GetAsDateTime(&d, &mon, &yr, &h, &min, &s,
                            (present >> 9) & 1 ? &day : nullptr, p(0), p(1),
                            p(2), p(3), p(4), p(5), p(6), p(7), p(8));
        Fields out = {d, mon, yr, h, min, s, day};
        for (unsigned int i = 0; i < 9; ++i) {
          unsigned char raw;
          // Read as a raw byte, because reading a bool that holds 0x55 is undefined.
          std::memcpy(&raw, &flags[i], 1);
          // A flag that was asked for but left unwritten still holds 0x55 and becomes -99, which
          // no expectation contains.
          out.push_back(p(i) == nullptr ? -7
                        : raw == 0      ? 0
                        : raw == 1      ? 1
                                        : -99);
        }
        return out;
      };
      CheckGetter(value, m, "GetAsDateTime", 64, expected, get);
      break;
    }
    case 33:
    case 34: {
      int n[6];
      // Filled one at a time to keep the order of the draws fixed: day, month, year, hour,
      // minutes, seconds.
      for (int& x : n) x = CalendarNumber(in);
      const Day day = DayNumber(in);
      const unsigned int flags = static_cast<unsigned int>(in.Bits(2));
      auto bit = [&](unsigned int i) { return ((flags >> i) & 1) != 0; };
      CheckSetter(
          value, model, "SetAsDateTime", 64,
          [&] {
            value.SetAsDateTime(n[0], n[1], n[2], n[3], n[4], n[5], day, bit(0),
                                bit(1), bit(2), bit(3), bit(4), bit(5), bit(6),
                                bit(7), bit(8));
          },
          [&](Model& m) {
            const unsigned long long d =
                static_cast<unsigned long long>(static_cast<long long>(day));
            // Starting with byte 7 grows the buffer to its eight bytes at once. The low seven bits
            // of this byte are cleared.
            m.Write(7, bit(8) ? 0x80 : 0);
            unsigned int status = 0;
            // Flag 0 is the top bit and flag 7 the lowest, so flags 0 and 5 together give 84.
            for (unsigned int i = 0; i < 8; ++i)
              if (bit(i)) status |= 0x80u >> i;
            m.Write(6, status);
            m.Write(5, LowByte(n[5]) & 0x3F);
            m.Write(4, LowByte(n[4]) & 0x3F);
            // The hour is masked, not reduced modulo 24 as in SetAsTimeOfDay: 25 stays 25 and 32
            // becomes 0.
            m.Write(3, (LowByte(n[3]) & 0x1F) |
                           LowByte(static_cast<long long>((d << 5) & 0xFF)));
            m.Write(2, LowByte(n[0]) & 0x1F);
            m.Write(1, LowByte(n[1]) & 0x0F);
            // Subtracting in long long avoids an int overflow for years near the low end. 2024
            // stores 7C; 1899 wraps to FF.
            m.Write(0, LowByte(static_cast<long long>(n[2]) - 1900));
          });
      break;
    }
    case 35:
    case 36: {
      Fields expected;
      // The text ends at the first zero byte or after 14. Byte gives 0 past the end, so a short
      // buffer ends it too.
      for (unsigned int i = 0; i < 14 && m.Byte(i) != 0; ++i)
        expected.push_back(m.Byte(i));
      CheckGetter(value, m, "GetAsString14", 112, expected, [&] {
        Fields out;
        // Where char is signed, E9 would otherwise come out negative and not match the model's
        // 233.
        for (char c : value.GetAsString14())
          out.push_back(static_cast<unsigned char>(c));
        return out;
      });
      break;
    }
    case 37:
    case 38: {
      const Bytes raw = in.Bytes(30);
      const std::string text(raw.begin(), raw.end());
      CheckSetter(
          value, model, "SetAsString14", 112,
          [&] { value.SetAsString14(text); },
          [&](Model& m) {
            // Writes 14 bytes for any text: longer ones are cut, shorter ones filled with zeros. A
            // zero inside the text is stored together with what follows it, though the getter then
            // stops there.
            for (unsigned int i = 0; i < 14; ++i)
              m.Write(i, i < raw.size() ? raw[i] : 0);
          });
      break;
    }
    case 39:
    case 40: {
      const Bytes raw = in.Bytes(20);
      // The size rule does not apply here: raw data is taken whatever size is defined. It replaces
      // all the bytes, so the buffer can shrink, and an exception of any kind counts as a failure.
      value.SetRawData(BinaryData(raw));
      model.bytes = raw;
      model.size = DerivedSize(raw.size());
      CheckState(value, model, "SetRawData");
      break;
    }
    case 41:
      // The argument is the value's own data, so the bytes must survive being their own source. An
      // explicit size does not: three bytes defined as 112 become 24.
      value.SetRawData(value.GetRawData());
      model.size = DerivedSize(model.bytes.size());
      CheckState(value, model, "SetRawData of its own bytes");
      break;
    case 42: {
      Model fresh;
      GroupValue other = Construct(in, fresh);
      CheckState(other, fresh, "construction");
      value = other;
      // Assignment takes over the defined size as it is, even where it does not follow from the
      // bytes.
      model = fresh;
      CheckState(value, model, "assignment");
      // Gives the source other bytes and a size of 24; neither may show in the value assigned from
      // it.
      other.SetRawData(BinaryData(Bytes(3, 0xEE)));
      CheckState(value, model, "change of the assigned-from value");
      break;
    }
    case 43: {
      GroupValue copy(value);
      CheckState(copy, model, "copy construction");
      // The copy is changed and the original checked, the opposite direction to the assignment
      // case.
      copy.SetRawData(BinaryData(Bytes(5, 0xEE)));
      CheckState(value, model, "change of a copy");
      break;
    }
    default: {
      // Every getter once (the accessor table of the tests): each one
      // refused exactly when the size rule says so, and none may change
      // anything.
      for (const morvane_test::Accessor& accessor : morvane_test::kAccessors) {
        // Only refusal and untouched results are checked in this loop; the values themselves are
        // compared in the cases above.
        const bool refuse = model.size != 0 && model.size != accessor.own_size;
        morvane_test::Results results;
        const bool refused =
            Refused(accessor.name, [&] { accessor.get(value, results); });
        FUZZ_CHECK(refused == refuse, "GetAs%s on defined size %u: %s",
                   accessor.name, model.size, refused ? "refused" : "accepted");
        FUZZ_CHECK(!refused || results.Untouched(),
                   "refused GetAs%s wrote its results", accessor.name);
      }
      CheckState(value, model, "every getter");
    }
  }
}

}  // namespace

// Every choice comes from the input bytes, so a saved input replays the same program of steps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Input in(data, size);
  Model model;
  GroupValue value = Construct(in, model);
  // Checked before the first step, so that a constructor's error is not blamed on an accessor.
  CheckState(value, model, "construction");
  for (unsigned int step = 0; step < kMaxSteps && !in.Empty(); ++step)
    Step(in, value, model);
  return 0;
}
