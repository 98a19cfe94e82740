// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX two-byte float: worked encodings and decodings pinned to the byte
// and to the bit of the double, every one of the 65536 words decoded, and
// the encoder checked against a model of its own over a wide range of
// integers and doubles, saturation ends included.

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/group_value.h"
#include "support/bits.h"
#include "support/bytes.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::BitsOf;
using morvane_test::Bytes;
using morvane_test::Contents;
using V = std::vector<unsigned char>;

// This is the positive quiet NaN without payload. Tests compare its bits, because a NaN never
// equals itself.
constexpr std::uint64_t kQuietNaNBits = 0x7FF8000000000000u;

// The factors are fixed by their bits, so the models use exactly these doubles: the ones nearest
// to 0.01 and 0.005, and 100 itself.
const double kHundredth = morvane_test::DoubleFromBits(0x3F847AE147AE147Bu);
const double kHalfHundredth = morvane_test::DoubleFromBits(0x3F747AE147AE147Bu);
const double kHundred = morvane_test::DoubleFromBits(0x4059000000000000u);

// Joins the two bytes with the high one first. The size check does not stop the test, so a wrong
// length is reported and the reads still follow.
unsigned short WordOf(const GroupValue& value) {
  const BinaryData& raw = value.GetRawData();
  EXPECT_EQ(2u, raw.GetSize());
  return static_cast<unsigned short>(raw.GetUInt8Value(0) << 8 |
                                     raw.GetUInt8Value(1));
}

// Builds a value from raw bytes and so bypasses the encoder, which lets tests decode words the
// encoder does not produce, such as 0x0800.
GroupValue FromWord(unsigned int word) {
  return GroupValue(Bytes({static_cast<unsigned char>(word >> 8),
                           static_cast<unsigned char>(word & 0xFF)}));
}

// The encoder restated in floating point: halvings as trunc(v / 2) and
// round(v / 2) (std::round rounds halves away from zero), exact for these
// magnitudes, and the range test written as a plain comparison.
unsigned short ModelWordOfHundredths(long long v) {
  // Clamping comes first, so that a wide value saturates and does not wrap.
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483648LL) v = -2147483648LL;
  // The clamp further down would lead to the same word, since mantissa 2047 with exponent 15 is
  // also 0x7FFF.
  if (v == 2147483647LL) return 0x7FFF;
  double m = static_cast<double>(v);
  int e = 0;
  // Odd steps truncate and even steps round. For 4098 the first step gives 2049 and the second
  // rounds 1024.5 to 1025, so the word is 0x1401 and reads back as 1025 * 4 = 4100. Rounding at
  // every step, or dividing once by 4, would give different words for some values.
  while ((m < -2048.0 || m > 2047.0) && e < 15) {
    ++e;
    m = (e % 2 == 1) ? std::trunc(m / 2.0) : std::round(m / 2.0);
  }
  // This matters when the loop stops at exponent 15 with the mantissa still too large, which is
  // how values beyond the range saturate.
  m = std::fmin(std::fmax(m, -2048.0), 2047.0);
  const int mantissa = static_cast<int>(m);
  // Adding 4096 makes the mantissa positive without changing its low 11 bits. For -1 that is 4095,
  // whose low bits are 0x7FF, and with the sign bit the word is 0x87FF.
  const unsigned int low11 = static_cast<unsigned int>(mantissa + 4096) & 0x7FF;
  return static_cast<unsigned short>((mantissa < 0 ? 0x8000 : 0) | e << 11 |
                                     low11);
}

// Rounding of a double to hundredths with saturation, as the double setter
// does it, but clamping in floating point before the conversion.
long long ModelHundredthsOf(double x) {
  if (std::isnan(x)) return 2147483647LL;
  // The half is added before the multiplication, and the order shows in the result: 1.005 comes to
  // 100.99999999999997 and truncates to 100, not 101.
  const double product =
      ((x > 0.0) ? x + kHalfHundredth : x - kHalfHundredth) * kHundred;
  // The clamp has to precede the cast, because converting an infinity or a double beyond the
  // integer range is undefined.
  const double clamped =
      std::fmin(std::fmax(std::trunc(product), -2147483648.0), 2147483647.0);
  return static_cast<long long>(clamped);
}

// The rows sit on both sides of each change in behaviour. Up to 2047 and down to -2048 values are
// exact; beyond that the exponent rises and low bits are lost. From 67065174 on, the mantissa
// rounds up to 2047 at exponent 15, which is the invalid marker.
TEST(Float16, EncodesHundredthsLikeTheWorkedExamples) {
  static const struct {
    long v;
    unsigned short word;
    // Differs from the input wherever halving dropped bits: 100000 is held as 1563 * 64 = 100032.
    long read_back;
  } kCases[] = {
      {0, 0x0000, 0},
      {1, 0x0001, 1},
      {-1, 0x87FF, -1},
      {2047, 0x07FF, 2047},
      {-2048, 0x8000, -2048},
      {2049, 0x0C00, 2048},  // first halving truncates
      {-2049, 0x8C00, -2048},
      {2100, 0x0C1A, 2100},
      {-2100, 0x8BE6, -2100},
      {4095, 0x0FFF, 4094},
      {4097, 0x1400, 4096},
      {4098, 0x1401, 4100},  // second halving rounds
      {-4098, 0x93FF, -4100},
      {8196, 0x1C00, 8192},
      {100000, 0x361B, 100032},
      {-100000, 0xB1E5, -100032},
      {67043328, 0x7FFE, 67043328},
      {67065173, 0x7FFE, 67043328},
      {67065174, 0x7FFF, 0x7FFFFFFF},  // saturates into the marker
      {2147483646, 0x7FFF, 0x7FFFFFFF},
      {0x7FFFFFFF, 0x7FFF, 0x7FFFFFFF},
      {-67097941, 0xF801, -67076096},
      {-67097942, 0xF800, -67108864},
      {-2147483647L - 1, 0xF800, -67108864},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.v);
    GroupValue value;
    value.SetAsFloat16Int(c.v);
    EXPECT_EQ(16u, value.GetDefinedSize());
    EXPECT_EQ(c.word, WordOf(value));
    EXPECT_EQ(c.read_back, value.GetAsFloat16Int());
  }
}

TEST(Float16, EncodesDoublesLikeTheWorkedExamples) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  static const struct {
    double x;
    unsigned short word;
    double read_back;  // exact; NaN for the marker
  } kCases[] = {
      {21.0, 0x0C1A, 21.0},     {-21.0, 0x8BE6, -21.0},
      {0.0, 0x0000, 0.0},       {-0.0, 0x0000, 0.0},
      {0.004, 0x0000, 0.0},     {0.005, 0x0001, 0.01},
      {-0.015, 0x87FE, -0.02},  {0.125, 0x000D, 0.13},
      {1.005, 0x0064, 1.0},  // 100.99999999999997 hundredths
      {20.49, 0x0C00, 20.48},   {1000.0, 0x361B, 1000.32},
      {670760.96, 0x7FFF, nan}, {-671088.64, 0xF800, -671088.64},
      {nan, 0x7FFF, nan},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    GroupValue value;
    value.SetAsFloat16(c.x);
    EXPECT_EQ(16u, value.GetDefinedSize());
    EXPECT_EQ(c.word, WordOf(value));
    const double read_back = value.GetAsFloat16();
    // Comparing bits tells 0.0 from -0.0, so the row for -0.0 must read back as positive zero, and
    // it makes the NaN rows comparable at all.
    EXPECT_EQ(BitsOf(std::isnan(c.read_back)
                         ? morvane_test::DoubleFromBits(kQuietNaNBits)
                         : c.read_back),
              BitsOf(read_back));
  }
}

// A word decodes as mantissa times two to the exponent, where the sign bit subtracts 2048 from the
// low 11 bits. 0x0C1A has exponent 1 and mantissa 1050, hence 2100 hundredths; 0xFFFF is -1 *
// 32768.
TEST(Float16, DecodesTheWorkedExamples) {
  static const struct {
    unsigned short word;
    long hundredths;
    std::uint64_t bits;  // of GetAsFloat16
  } kCases[] = {
      {0x0000, 0, 0x0000000000000000u},
      {0x0001, 1, 0x3F847AE147AE147Bu},      // 0.01
      {0x0023, 35, 0x3FD6666666666667u},     // 35 * 0.01, not 35 / 100
      {0x07FF, 2047, 0x40347851EB851EB8u},   // 20.47
      {0x0800, 0, 0x0000000000000000u},      // not normalised
      {0x0C1A, 2100, 0x4035000000000000u},   // 21.0
      {0x8000, -2048, 0xC0347AE147AE147Bu},  // -20.48
      {0x87FF, -1, 0xBF847AE147AE147Bu},
      {0x8800, -4096, 0xC0447AE147AE147Bu},   // not normalised
      {0xFFFF, -32768, 0xC0747AE147AE147Bu},  // an ordinary word
      {0x7FFE, 67043328, 0x412475C28F5C28F6u},
      {0xF800, -67108864, 0xC1247AE147AE147Bu},
      {0x7FFF, 0x7FFFFFFF, kQuietNaNBits},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    const GroupValue value = FromWord(c.word);
    EXPECT_EQ(c.hundredths, value.GetAsFloat16Int());
    EXPECT_EQ(c.bits, BitsOf(value.GetAsFloat16()));
    EXPECT_EQ(16u, value.GetDefinedSize());
  }
}

TEST(Float16, EveryWordDecodesByTheFormula) {
  for (unsigned int word = 0; word <= 0xFFFF; ++word) {
    const GroupValue value = FromWord(word);
    const long hundredths = value.GetAsFloat16Int();
    const std::uint64_t bits = BitsOf(value.GetAsFloat16());
    // The marker has to be taken out before the formula, which would make it 2047 * 32768 =
    // 67076096, an ordinary number.
    if (word == 0x7FFF) {
      EXPECT_EQ(0x7FFFFFFF, hundredths);
      EXPECT_EQ(kQuietNaNBits, bits);
      continue;
    }
    const int exponent = static_cast<int>(word >> 11 & 0x0F);
    const int mantissa =
        static_cast<int>(word & 0x7FF) - ((word & 0x8000) ? 2048 : 0);
    // A multiplication is used since the mantissa may be negative. The largest magnitude is 2048 *
    // 32768 = 2^26, which fits a 32-bit long.
    const long expected = static_cast<long>(mantissa) * (1L << exponent);
    // The loop stops at the first wrong word, as one fault in the decoder could otherwise report
    // thousands of failures.
    if (hundredths != expected ||
        bits != BitsOf(static_cast<double>(expected) * kHundredth)) {
      ADD_FAILURE() << "word 0x" << std::hex << word << std::dec << " gave "
                    << hundredths << ", expected " << expected;
      return;
    }
  }
}

// Sign, payload and signalling state are all lost: every NaN is stored as 0x7FFF and comes back as
// the one quiet NaN.
TEST(Float16, MarkerAndNaNs) {
  const double nans[] = {
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      morvane_test::DoubleFromBits(0x7FF0000000000001u),   // signalling
      morvane_test::DoubleFromBits(0xFFF80000DEADBEEFu)};  // with payload
  for (double nan : nans) {
    SCOPED_TRACE(BitsOf(nan));
    GroupValue value;
    value.SetAsFloat16(nan);
    EXPECT_EQ(0x7FFF, WordOf(value));
    EXPECT_EQ(0x7FFFFFFF, value.GetAsFloat16Int());
    EXPECT_EQ(kQuietNaNBits, BitsOf(value.GetAsFloat16()));
  }
}

TEST(Float16, EncoderAgreesWithModelOverIntegers) {
  // The list uses long long because the bands around the 32-bit ends run past them.
  std::vector<long long> values;
  // Every value up to 2^17 in magnitude: the first six exponents whole.
  for (long long v = -(1LL << 17); v <= (1LL << 17); ++v) values.push_back(v);
  // Around every exponent step and both saturation points.
  for (int e = 0; e <= 16; ++e) {
    // The base is the mantissa limit 2048 scaled by each exponent. At e = 16 it is 2^27, already
    // beyond the largest encodable magnitude of 2^26.
    for (long long base : {2048LL << e, -(2048LL << e)})
      for (long long d = -300; d <= 300; ++d) values.push_back(base + d);
  }
  for (long long base :
       {67065174LL, -67097942LL, 2147483647LL, -2147483648LL}) {
    for (long long d = -2000; d <= 2000; ++d) values.push_back(base + d);
  }
  // A fixed seed lets a failing run be repeated with the same library.
  std::mt19937 random(20130624);
  std::uniform_int_distribution<std::int32_t> any_int32(INT32_MIN, INT32_MAX);
  // Only about 3 percent of uniform 32-bit values fall within this narrower range, and nearly all
  // the others saturate, so it gets its own draws to exercise the halving.
  std::uniform_int_distribution<std::int32_t> in_range(-70000000, 70000000);
  for (int i = 0; i < 200000; ++i) {
    values.push_back(any_int32(random));
    values.push_back(in_range(random));
  }

  GroupValue value;
  for (long long v : values) {
    // The cast below would change such a value where long has 32 bits, and the model would then be
    // given a different number from the encoder.
    if (v < LONG_MIN || v > LONG_MAX) continue;  // 32-bit long
    value.SetAsFloat16Int(static_cast<long>(v));
    const unsigned short expected = ModelWordOfHundredths(v);
    if (WordOf(value) != expected) {
      ADD_FAILURE() << v << " gave 0x" << std::hex << WordOf(value)
                    << ", expected 0x" << expected;
      return;
    }
  }
}

TEST(Float16, WideLongIsClampedToThirtyTwoBits) {
  // With a 32-bit long these inputs cannot be passed at all.
  if (sizeof(long) <= 4) GTEST_SKIP() << "long is 32 bits here";
  static const struct {
    long long v;
    // Reduced modulo 2^32, both 4294967296 + 5 and -4294967296 + 5 would be 5 and encode as
    // 0x0005, so these rows tell clamping from wrapping.
    unsigned short word;
  } kCases[] = {
      {2147483648LL, 0x7FFF},
      {4294967296LL + 5, 0x7FFF},  // not taken modulo 2^32
      {std::numeric_limits<long long>::max(), 0x7FFF},
      {-2147483649LL, 0xF800},
      {-4294967296LL + 5, 0xF800},
      {std::numeric_limits<long long>::min(), 0xF800},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.v);
    GroupValue value;
    value.SetAsFloat16Int(static_cast<long>(c.v));
    EXPECT_EQ(c.word, WordOf(value));
  }
}

TEST(Float16, DoubleEncoderAgreesWithModelAndSaturates) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {inf,
                                -inf,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                1e300,
                                -1e300};
  // Products just inside and outside the signed 32-bit range.
  for (double edge : {21474836.47, 21474836.48, -21474836.48, -21474836.49}) {
    // Walks 50 adjacent doubles down from the edge and then 100 up, so that the samples straddle
    // it at the finest spacing a double has.
    double x = edge;
    for (int i = 0; i < 50; ++i) x = std::nextafter(x, -inf);
    for (int i = 0; i < 100; ++i, x = std::nextafter(x, inf))
      values.push_back(x);
  }
  // Thousandths up to +-700000 in odd steps, across every exponent.
  for (long k = -700000000; k <= 700000000; k += 3001)
    values.push_back(static_cast<double>(k) * 0.001);
  // Every thousandth up to 5 in magnitude includes the half hundredths, such as 0.005 and 1.005,
  // where rounding is most delicate.
  for (long k = -5000; k <= 5000; ++k)
    values.push_back(static_cast<double>(k) * 0.001);
  std::mt19937_64 random(19900101);
  std::uniform_real_distribution<double> near(-700000.0, 700000.0);
  // Almost all of these draws lie beyond the encodable range and test saturation; the nearer
  // distribution tests the rounding.
  std::uniform_real_distribution<double> far(-1e12, 1e12);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(near(random));
    values.push_back(far(random));
  }

  GroupValue value;
  for (double x : values) {
    value.SetAsFloat16(x);
    // The two models are chained as the setter works: first to whole hundredths, then to the word.
    const unsigned short expected = ModelWordOfHundredths(ModelHundredthsOf(x));
    if (WordOf(value) != expected) {
      ADD_FAILURE() << x << " gave 0x" << std::hex << WordOf(value)
                    << ", expected 0x" << expected;
      return;
    }
  }
  // These ends are pinned to literal words as well, so they do not rest on the model being right.
  value.SetAsFloat16(inf);
  EXPECT_EQ(0x7FFF, WordOf(value));
  value.SetAsFloat16(-inf);
  EXPECT_EQ(0xF800, WordOf(value));
  value.SetAsFloat16(1e15);
  EXPECT_EQ(0x7FFF, WordOf(value));
  value.SetAsFloat16(-1e15);
  EXPECT_EQ(0xF800, WordOf(value));
}

TEST(Float16, SaturationAtExactlyTwoToTheThirtyOneHundredths) {
  // Doubles whose product with 100 is exactly at the ends of the signed
  // 32-bit range. 2^31 itself does not fit: converting it to a 32-bit
  // integer is undefined (x86 gives the most negative number, F8 00), so it
  // must saturate; -2^31 fits, and -2^31 - 1 saturates again. The
  // sanitizer build (float-cast-overflow) reports any such conversion.
  static const struct {
    double value;
    double product;
    unsigned short word;
  } kCases[] = {
      {21474836.465, 2147483647.0, 0x7FFF},    // the invalid marker itself
      {21474836.475, 2147483648.0, 0x7FFF},    // 2^31
      {-21474836.475, -2147483648.0, 0xF800},  // -2^31
      {-21474836.485, -2147483649.0, 0xF800},  // -2^31 - 1
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // Confirms that the sum and product really land on the integer named in the row. If they did
    // not, the word could still match while the exact edge went untested.
    ASSERT_EQ(c.product, (c.value > 0 ? c.value + kHalfHundredth
                                      : c.value - kHalfHundredth) *
                             kHundred);
    GroupValue value;
    value.SetAsFloat16(c.value);
    EXPECT_EQ(c.word, WordOf(value));
  }
}

// An empty value reads as positive zero and keeps size 0; a setter gives it two bytes and size 16.
TEST(Float16, EmptyAndShortBuffers) {
  const GroupValue empty;
  EXPECT_EQ(0, empty.GetAsFloat16Int());
  EXPECT_EQ(0u, BitsOf(empty.GetAsFloat16()));
  EXPECT_EQ(0u, empty.GetDefinedSize());

  GroupValue grown;
  grown.SetAsFloat16(21.0);
  EXPECT_EQ(16u, grown.GetDefinedSize());
  EXPECT_EQ((V{0x0C, 0x1A}), Contents(grown.GetRawData()));

  // One byte b: size undefined, the tolerant read gives the word b.
  EXPECT_EQ(5, GroupValue(Bytes({0x05})).GetAsFloat16Int());

  // The third byte lies outside the 16 bits and must survive the write.
  GroupValue longer(Bytes({0xAA, 0xBB, 0xCC}), 16);
  longer.SetAsFloat16Int(-1);
  EXPECT_EQ((V{0x87, 0xFF, 0xCC}), Contents(longer.GetRawData()));
  EXPECT_EQ(16u, longer.GetDefinedSize());
}

// Getters and setters alike refuse a size that is defined but not 16. Setters have to check before
// they write, since the bytes and the size are compared afterwards.
TEST(Float16, OtherSizesAreRejectedUntouched) {
  for (unsigned int size : {8u, 24u, 32u}) {
    SCOPED_TRACE(size);
    GroupValue value(Bytes({0x0C, 0x1A, 0x00}), size);
    EXPECT_THROW_MSG(value.GetAsFloat16Int(), GroupValueException,
                     "Size mismatch");
    EXPECT_THROW_MSG(value.GetAsFloat16(), GroupValueException,
                     "Size mismatch");
    EXPECT_THROW_MSG(value.SetAsFloat16Int(1), GroupValueException,
                     "Size mismatch");
    EXPECT_THROW_MSG(value.SetAsFloat16(1.0), GroupValueException,
                     "Size mismatch");
    // NaN maps straight to the marker, and this makes sure that route does not skip the size
    // check.
    EXPECT_THROW_MSG(
        value.SetAsFloat16(std::numeric_limits<double>::quiet_NaN()),
        GroupValueException, "Size mismatch");
    EXPECT_EQ(size, value.GetDefinedSize());
    EXPECT_EQ((V{0x0C, 0x1A, 0x00}), Contents(value.GetRawData()));
  }
}

}  // namespace
