// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The scalar accessors: masks and sign extension on byte 0, big-endian
// multi-byte values pinned to their bytes, float bit patterns, and the size
// rule between accessors of equal and different own sizes.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
using morvane_test::FloatFromBits;
using V = std::vector<unsigned char>;

TEST(Scalar, EmptyValueReadsZeroAndStaysUndefined) {
  const GroupValue value;
  EXPECT_FALSE(value.GetAsBoolean());
  EXPECT_EQ(0, value.GetAsUnsigned2());
  EXPECT_EQ(0, value.GetAsUnsigned3());
  EXPECT_EQ(0, value.GetAsUnsigned4());
  EXPECT_EQ(0, value.GetAsUnsigned5());
  EXPECT_EQ(0, value.GetAsUnsigned6());
  EXPECT_EQ('\0', value.GetAsChar());
  EXPECT_EQ(0, value.GetAsUnsigned8());
  EXPECT_EQ(0, value.GetAsSigned8());
  EXPECT_EQ(0, value.GetAsUnsigned16());
  EXPECT_EQ(0, value.GetAsSigned16());
  EXPECT_EQ(0u, value.GetAsUnsigned24());
  EXPECT_EQ(0u, value.GetAsUnsigned32());
  EXPECT_EQ(0, value.GetAsSigned32());
  // The bits are compared because -0.0 == 0.0 holds and would hide a wrong sign.
  EXPECT_EQ(0u, BitsOf(value.GetAsFloat32()));  // +0.0
  EXPECT_EQ(0u, value.GetDefinedSize());
  EXPECT_EQ(0u, value.GetRawData().GetSize());
}

TEST(Scalar, ByteGettersOverEveryByteValue) {
  // Each getter of byte 0 against its field written out as arithmetic, for
  // all 256 bytes: a mask one bit too wide or too narrow shows on some byte.
  for (unsigned int byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    // One byte leaves the size undefined, which is what lets getters of different own sizes run on
    // the same object; with a defined size all but the matching ones would throw.
    const GroupValue value(Bytes({static_cast<unsigned char>(byte)}));
    EXPECT_EQ(byte % 2 == 1, value.GetAsBoolean());
    EXPECT_EQ(byte % 4, value.GetAsUnsigned2());
    EXPECT_EQ(byte % 8, value.GetAsUnsigned3());
    EXPECT_EQ(byte % 16, value.GetAsUnsigned4());
    EXPECT_EQ(byte % 32, value.GetAsUnsigned5());
    EXPECT_EQ(byte % 64, value.GetAsUnsigned6());
    EXPECT_EQ(byte, value.GetAsUnsigned8());
    // Two's complement by hand: 0x7F stays 127, 0x80 gives 128 - 256 = -128 and 0xFF gives -1.
    EXPECT_EQ(
        byte < 128 ? static_cast<int>(byte) : static_cast<int>(byte) - 256,
        value.GetAsSigned8());
    // Plain char may be signed, in which case 0x80 would compare as -128 without the cast.
    EXPECT_EQ(byte, static_cast<unsigned char>(value.GetAsChar()));
    EXPECT_EQ(0u, value.GetDefinedSize());
  }
}

TEST(Scalar, BooleanLooksAtBitZeroAndWritesWholeByte) {
  EXPECT_FALSE(GroupValue(Bytes({0x02})).GetAsBoolean());
  EXPECT_TRUE(GroupValue(Bytes({0x01})).GetAsBoolean());

  // The explicit 0 matters: two bytes would derive 16 bits and the boolean setter would throw. In
  // 0xFE only bit 0 is clear, so a setter that merely set that bit would leave 0xFF instead of
  // 0x01.
  GroupValue value(Bytes({0xFE, 0x55}), 0);
  value.SetAsBoolean(true);
  EXPECT_EQ(1u, value.GetDefinedSize());
  EXPECT_EQ((V{0x01, 0x55}), Contents(value.GetRawData()));
  value.SetAsBoolean(false);
  EXPECT_EQ((V{0x00, 0x55}), Contents(value.GetRawData()));
}

// The byte-0 setters of unsigned char replace the whole byte with the
// masked argument and leave later bytes alone.
TEST(Scalar, ByteFieldSettersMaskAndReplace) {
  static const struct {
    unsigned int size;
    // Member pointers let one loop drive each setter together with its getter.
    void (GroupValue::*set)(unsigned char);
    unsigned char (GroupValue::*get)() const;
    unsigned char mask;
  } kCases[] = {
      {2, &GroupValue::SetAsUnsigned2, &GroupValue::GetAsUnsigned2, 0x03},
      {3, &GroupValue::SetAsUnsigned3, &GroupValue::GetAsUnsigned3, 0x07},
      {4, &GroupValue::SetAsUnsigned4, &GroupValue::GetAsUnsigned4, 0x0F},
      {5, &GroupValue::SetAsUnsigned5, &GroupValue::GetAsUnsigned5, 0x1F},
      {6, &GroupValue::SetAsUnsigned6, &GroupValue::GetAsUnsigned6, 0x3F},
      {8, &GroupValue::SetAsUnsigned8, &GroupValue::GetAsUnsigned8, 0xFF},
  };
  for (const auto& c : kCases) {
    for (unsigned char argument : {0x00, 0xFF, 0xA5, 0x5A}) {
      // The unary plus promotes the argument to int, so the trace prints a number and not a raw
      // character.
      SCOPED_TRACE(testing::Message() << c.size << " bits, " << +argument);
      // A fresh value for each argument keeps the size undefined beforehand. Byte 0 starts as 0xFF
      // so that an old bit left in place would show: 0xA5 through the 5-bit mask 0x1F must give
      // exactly 0x05.
      GroupValue value(Bytes({0xFF, 0x55}), 0);
      (value.*c.set)(argument);
      EXPECT_EQ(c.size, value.GetDefinedSize());
      const unsigned char expected = argument & c.mask;
      EXPECT_EQ((V{expected, 0x55}), Contents(value.GetRawData()));
      EXPECT_EQ(expected, (value.*c.get)());
    }
  }
  // With no buffer to write into, the setter has to create the byte itself.
  GroupValue empty;
  empty.SetAsUnsigned4(0xFF);
  EXPECT_EQ(4u, empty.GetDefinedSize());
  EXPECT_EQ(V{0x0F}, Contents(empty.GetRawData()));
}

TEST(Scalar, SettersWriteBigEndianBytes) {
  // The expected bytes follow from the hex form: 258 is 0x0102 and -2 is 0xFFFE in 16 bits.
  // 0x1000005 loses bit 24 and leaves 5, so a too large argument is cut, not refused. -2.5 is
  // -1.25 times 2, which as a float is 0xC0200000.
  static const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so setters with different
    // argument types fit in one table.
    void (*set)(GroupValue&);
    unsigned int size;
    V bytes;
  } kCases[] = {
      {"Char 0xAB",
       [](GroupValue& v) { v.SetAsChar(static_cast<char>(0xAB)); },
       8,
       {0xAB}},
      {"Signed8 -1", [](GroupValue& v) { v.SetAsSigned8(-1); }, 8, {0xFF}},
      {"Signed8 -128", [](GroupValue& v) { v.SetAsSigned8(-128); }, 8, {0x80}},
      {"Unsigned16 258",
       [](GroupValue& v) { v.SetAsUnsigned16(258); },
       16,
       {0x01, 0x02}},
      {"Signed16 -2",
       [](GroupValue& v) { v.SetAsSigned16(-2); },
       16,
       {0xFF, 0xFE}},
      {"Unsigned24 2^24+5",
       [](GroupValue& v) { v.SetAsUnsigned24(0x1000005); },
       24,
       {0x00, 0x00, 0x05}},
      {"Unsigned24 0xABCDEF",
       [](GroupValue& v) { v.SetAsUnsigned24(0xFFABCDEF); },
       24,
       {0xAB, 0xCD, 0xEF}},
      {"Unsigned32",
       [](GroupValue& v) { v.SetAsUnsigned32(0x89ABCDEF); },
       32,
       {0x89, 0xAB, 0xCD, 0xEF}},
      {"Signed32 -1",
       [](GroupValue& v) { v.SetAsSigned32(-1); },
       32,
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"Signed32 min",
       [](GroupValue& v) { v.SetAsSigned32(-2147483647L - 1); },
       32,
       {0x80, 0x00, 0x00, 0x00}},
      {"Float32 1.0",
       [](GroupValue& v) { v.SetAsFloat32(1.0f); },
       32,
       {0x3F, 0x80, 0x00, 0x00}},
      {"Float32 -2.5",
       [](GroupValue& v) { v.SetAsFloat32(-2.5f); },
       32,
       {0xC0, 0x20, 0x00, 0x00}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starting empty shows that the setter grows the buffer to exactly its own number of bytes.
    GroupValue value;
    c.set(value);
    EXPECT_EQ(c.size, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));

    // Later bytes stay as they were.
    V longer = c.bytes;
    longer.push_back(0x77);
    // The buffer is one byte longer than the setter needs and its size is forced to 0. A derived
    // size would count the extra byte, for example 24 bits for a 16-bit setter, and the call would
    // be refused.
    GroupValue prefilled(BinaryData(V(longer.size(), 0x77)), 0);
    c.set(prefilled);
    EXPECT_EQ(longer, Contents(prefilled.GetRawData()));
  }
}

TEST(Scalar, GettersReadBigEndianAndSignExtend) {
  // Two bytes derive 16 bits, which both 16-bit getters accept. The same bits read as 65534
  // unsigned and 65534 - 65536 = -2 signed.
  const GroupValue two(Bytes({0xFF, 0xFE}));
  EXPECT_EQ(0xFFFE, two.GetAsUnsigned16());
  EXPECT_EQ(-2, two.GetAsSigned16());

  const GroupValue three(Bytes({0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(0xABCDEFu, three.GetAsUnsigned24());

  const GroupValue four(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(0xFFFFFFFFu, four.GetAsUnsigned32());
  EXPECT_EQ(-1, four.GetAsSigned32());  // sign-extended on a 64-bit long
  EXPECT_EQ(-2147483647L - 1,
            GroupValue(Bytes({0x80, 0, 0, 0})).GetAsSigned32());
  EXPECT_EQ(0x7FFFFFFF,
            GroupValue(Bytes({0x7F, 0xFF, 0xFF, 0xFF})).GetAsSigned32());

  EXPECT_EQ(0x3F800000u,
            BitsOf(GroupValue(Bytes({0x3F, 0x80, 0, 0})).GetAsFloat32()));

  // Short buffers: the tolerant read gives the shorter number.
  EXPECT_EQ(0x12, GroupValue(Bytes({0x12}), 16).GetAsUnsigned16());
  // Absent bytes are not filled in as zeros at the low end: two bytes under a size of 32 read as
  // 0x1234, not 0x12340000.
  EXPECT_EQ(0x1234u, GroupValue(Bytes({0x12, 0x34}), 32).GetAsUnsigned32());
}

TEST(Scalar, SignedRoundTripsEveryValue) {
  GroupValue eight;
  // The counter is wider than the type under test, so it can step past 127 and end the loop. The
  // object is reused: the first pass fixes its size at 8 and the later ones match it.
  for (int i = -128; i <= 127; ++i) {
    eight.SetAsSigned8(static_cast<signed char>(i));
    ASSERT_EQ(i, eight.GetAsSigned8());
    ASSERT_EQ(static_cast<unsigned char>(i), eight.GetAsUnsigned8());
  }
  GroupValue sixteen;
  for (long i = -32768; i <= 32767; ++i) {
    sixteen.SetAsSigned16(static_cast<short>(i));
    // ASSERT stops at the first wrong value instead of reporting up to 65536 of them.
    ASSERT_EQ(i, sixteen.GetAsSigned16());
    ASSERT_EQ(static_cast<unsigned short>(i), sixteen.GetAsUnsigned16());
  }
  GroupValue thirty_two;
  // Besides the limits, the list holds values that fill just one half of the word: -65536 is
  // 0xFFFF0000 and 65535 is 0x0000FFFF.
  for (long i : {-2147483647L - 1, -65536L, -1L, 0L, 1L, 65535L, 2147483647L}) {
    thirty_two.SetAsSigned32(i);
    EXPECT_EQ(i, thirty_two.GetAsSigned32());
  }
}

TEST(Scalar, WideLongKeepsLowThirtyTwoBits) {
  // Where long has 32 bits, the casts below would cut the constants before the setters saw them,
  // and the test would prove nothing.
  if (sizeof(long) <= 4) GTEST_SKIP() << "long is 32 bits here";
  const unsigned long long wide = 0x123456789ULL;
  GroupValue unsigned_value;
  unsigned_value.SetAsUnsigned32(static_cast<unsigned long>(wide));
  EXPECT_EQ((V{0x23, 0x45, 0x67, 0x89}), Contents(unsigned_value.GetRawData()));
  EXPECT_EQ(0x23456789u, unsigned_value.GetAsUnsigned32());

  GroupValue signed_value;
  // Negating 0x123456789 gives low bits 0xDCBA9877. Their top bit is set, so the value reads back
  // as 0xDCBA9877 - 2^32 = -0x23456789.
  signed_value.SetAsSigned32(static_cast<long>(-(long long)wide));
  EXPECT_EQ((V{0xDC, 0xBA, 0x98, 0x77}), Contents(signed_value.GetRawData()));
  EXPECT_EQ(static_cast<long>(0xDCBA9877 - 4294967296LL),
            signed_value.GetAsSigned32());

  GroupValue unsigned24;
  // Only the low 24 bits, 0xABCDEF, survive; the 0xFF sits above bit 31.
  unsigned24.SetAsUnsigned24(static_cast<unsigned long>(0xFF00ABCDEFULL));
  EXPECT_EQ((V{0xAB, 0xCD, 0xEF}), Contents(unsigned24.GetRawData()));
}

TEST(Scalar, FloatBitPatternsPassUnchanged) {
  static const std::uint32_t kPatterns[] = {
      0x00000000, 0x80000000,  // +0.0, -0.0
      0x7F800000, 0xFF800000,  // infinities
      0x7FC00000, 0xFFC12345,  // quiet NaNs, one with a payload
      0x7FA00001,              // signalling NaN
      0x00000001, 0x807FFFFF,  // subnormals
      0x3F800000, 0xC0200000,
  };
  // Patterns are compared as integers throughout: a NaN is unequal even to itself, and the two
  // zeros are equal as floats.
  for (std::uint32_t bits : kPatterns) {
    SCOPED_TRACE(bits);
    const V bytes{static_cast<unsigned char>(bits >> 24),
                  static_cast<unsigned char>(bits >> 16),
                  static_cast<unsigned char>(bits >> 8),
                  static_cast<unsigned char>(bits)};
    GroupValue written;
    written.SetAsFloat32(FloatFromBits(bits));
    EXPECT_EQ(bytes, Contents(written.GetRawData()));
    EXPECT_EQ(bits, written.GetAsUnsigned32());
    EXPECT_EQ(bits, BitsOf(GroupValue(BinaryData(bytes)).GetAsFloat32()));
  }
}

TEST(Scalar, AccessorsOfEqualSizeShareBytes) {
  GroupValue value;
  value.SetAsFloat32(1.0f);
  EXPECT_EQ(0x3F800000u, value.GetAsUnsigned32());
  EXPECT_EQ(0x3F800000, value.GetAsSigned32());
  value.SetAsSigned32(-1);
  // -1 stores 0xFFFFFFFF, whose exponent bits are all ones with a non-zero fraction, and that is a
  // NaN.
  EXPECT_TRUE(std::isnan(value.GetAsFloat32()));
  EXPECT_EQ(32u, value.GetDefinedSize());

  GroupValue byte;
  byte.SetAsUnsigned8(7);
  // The first setter fixed the size at 8, so a 16-bit write must fail before it touches anything,
  // as the next two checks confirm.
  EXPECT_THROW_MSG(byte.SetAsSigned16(1), GroupValueException, "Size mismatch");
  EXPECT_EQ(8u, byte.GetDefinedSize());
  EXPECT_EQ(V{0x07}, Contents(byte.GetRawData()));
  byte.SetAsChar('\x41');
  EXPECT_EQ(V{0x41}, Contents(byte.GetRawData()));
  // Reading one bit out of a byte would be possible, but the rule compares sizes for equality, and
  // 1 is not 8.
  EXPECT_THROW_MSG(byte.GetAsBoolean(), GroupValueException, "Size mismatch");
  EXPECT_EQ(0x41, byte.GetAsSigned8());

  // A first setter decides the size of a value received as one byte.
  GroupValue one_byte(Bytes({0x12}));
  // 513 is 0x0201; the one-byte buffer grows to hold the second byte.
  one_byte.SetAsUnsigned16(513);
  EXPECT_EQ(16u, one_byte.GetDefinedSize());
  EXPECT_EQ((V{0x02, 0x01}), Contents(one_byte.GetRawData()));

  // An undefined size built from 4 bytes: an 8-bit setter changes byte 0.
  GroupValue four(Bytes({1, 2, 3, 4}), 0);
  // Without the explicit 0, four bytes would derive 32 bits and this call would throw. The buffer
  // is not shortened to the new size, so a defined size of 8 can go with four bytes.
  four.SetAsUnsigned8(0xEE);
  EXPECT_EQ(8u, four.GetDefinedSize());
  EXPECT_EQ((V{0xEE, 2, 3, 4}), Contents(four.GetRawData()));
}

}  // namespace
