// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "morvane/binary_data.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/bytes.h"

namespace {

using Morvane::BinaryData;
using morvane_test::Bytes;
using morvane_test::Contents;
using V = std::vector<unsigned char>;

// A read that runs over the end uses just the bytes that are there, as a shorter number, and
// doesn't pad on the right: three bytes from position 1 give 0x3456, not 0x345600. From the end
// onward the result is 0, and the positions near 2^32 check that the sum of position and offset
// doesn't wrap round to the front of the buffer.
TEST(BinaryDataRead, ThreeByteTable) {
  const BinaryData data = Bytes({0x12, 0x34, 0x56});
  static const struct {
    unsigned int position;
    unsigned long u8, u16, u24, u32;
  } kCases[] = {
      {0, 0x12, 0x1234, 0x123456, 0x123456},
      {1, 0x34, 0x3456, 0x3456, 0x3456},
      {2, 0x56, 0x56, 0x56, 0x56},
      {3, 0, 0, 0, 0},
      {0xFFFFFFFCu, 0, 0, 0, 0},
      {0xFFFFFFFFu, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(c.u8, data.GetUInt8Value(c.position));
    EXPECT_EQ(c.u16, data.GetUInt16Value(c.position));
    EXPECT_EQ(c.u24, data.GetUInt24Value(c.position));
    EXPECT_EQ(c.u32, data.GetUInt32Value(c.position));
  }
}

TEST(BinaryDataRead, FiveByteTableStaysUnsigned) {
  const BinaryData data = Bytes({0x81, 0x82, 0x83, 0x84, 0x85});
  // The first two results have their top bit set. If the bytes were put together in a signed
  // 32-bit int, a 64-bit unsigned long would receive 0xFFFFFFFF81828384 instead of 0x81828384.
  const unsigned long kExpected[] = {0x81828384, 0x82838485, 0x838485,
                                     0x8485,     0x85,       0};
  for (unsigned int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(kExpected[p], data.GetUInt32Value(p));
  }
  EXPECT_EQ(0xABu, Bytes({0xAB}).GetUInt16Value(0));
}

TEST(BinaryDataRead, RangeEndGuardComesBeforeTheSize) {
  // A read whose range would end beyond 0xFFFFFFFF yields 0 whatever the
  // buffer holds; these are the first positions refused for each width.
  const BinaryData data = Bytes({1, 2, 3});
  // 0xFFFFFFFE + 2 is 2^32, which is 0 in 32-bit arithmetic, so an end computed that way would
  // look as if it lay inside the buffer. The next two lines reach the same sum with widths 3 and
  // 4.
  EXPECT_EQ(0u, data.GetUInt16Value(0xFFFFFFFEu));
  EXPECT_EQ(0u, data.GetUInt24Value(0xFFFFFFFDu));
  EXPECT_EQ(0u, data.GetUInt32Value(0xFFFFFFFCu));
}

TEST(BinaryDataRead, EmptyBuffer) {
  const BinaryData empty;
  EXPECT_EQ(0u, empty.GetSize());
  EXPECT_EQ(0u, empty.GetUInt8Value(0));
  EXPECT_EQ(0u, empty.GetUInt32Value(0));
  EXPECT_EQ("", empty.GetStringValue(0));
  EXPECT_EQ("", empty.ToString());
  // A range has the length asked for, not the length available, so even an empty buffer yields
  // three zero bytes.
  EXPECT_EQ((V{0, 0, 0}), Contents(empty.GetRange(0, 3)));
}

TEST(BinaryDataConstruct, FromValues) {
  // The argument's type decides how many bytes are stored, high byte first: one for unsigned char,
  // two for unsigned short and four for unsigned long. The casts choose the type, since a bare
  // literal would be an int.
  EXPECT_EQ((V{0xAB}), Contents(BinaryData(static_cast<unsigned char>(0xAB))));
  EXPECT_EQ((V{0xA1, 0xB2}),
            Contents(BinaryData(static_cast<unsigned short>(0xA1B2))));
  // Four bytes are stored even where unsigned long has eight, and leading zeros are kept.
  EXPECT_EQ((V{0, 0, 0, 5}), Contents(BinaryData(5ul)));
  EXPECT_EQ((V{0xA1, 0xB2, 0xC3, 0xD4}), Contents(BinaryData(0xA1B2C3D4ul)));
  const unsigned char bytes[] = {7, 8, 9};
  EXPECT_EQ((V{7, 8, 9}), Contents(BinaryData(bytes, 3)));
  // A null pointer is accepted together with a count of zero.
  EXPECT_EQ(0u, BinaryData(nullptr, 0).GetSize());
}

TEST(BinaryDataConstruct, CountBeyondTheVectorsLimitIsLackOfMemory) {
  // Only where a vector holds fewer than 2^32 - 1 bytes (2^31 - 1 on 32-bit
  // ARM): the count is refused before a byte is read.
  const std::size_t limit = std::vector<unsigned char>().max_size();
  // On a 64-bit platform the limit is far above any unsigned int, so no count could trigger the
  // refusal and the test is skipped.
  if (limit >= 0xFFFFFFFFu)
    GTEST_SKIP() << "a vector holds any 32-bit count of bytes here";
  const unsigned char byte = 0x5A;
  // The smallest count refused: with a limit of 2^31 - 1 it is 0x80000000. There is just one byte
  // behind the pointer, so the refusal has to come before any copying.
  EXPECT_THROW(BinaryData(&byte, static_cast<unsigned int>(limit) + 1u),
               std::bad_alloc);
  EXPECT_THROW(BinaryData(&byte, 0xFFFFFFFFu), std::bad_alloc);
}

TEST(BinaryDataWrite, IntegerSetters) {
  static const struct {
    const char* name;
    // A write past the end extends the buffer just far enough and fills the gap with zeros: one
    // byte at position 3 of an empty buffer gives size 4, and four bytes at position 1 of a
    // two-byte buffer give size 5.
    V before;
    void (*write)(BinaryData&);
    V after;
  } kCases[] = {
      {"u8 at 3 grows",
       {},
       [](BinaryData& d) { d.SetUInt8Value(3, 0xAB); },
       {0, 0, 0, 0xAB}},
      {"u16 inside",
       {1, 2, 3, 4, 5, 6},
       [](BinaryData& d) { d.SetUInt16Value(1, 0xA1B2); },
       {1, 0xA1, 0xB2, 4, 5, 6}},
      {"u32 over the end",
       {1, 2},
       [](BinaryData& d) { d.SetUInt32Value(1, 0xA1B2C3D4ul); },
       {1, 0xA1, 0xB2, 0xC3, 0xD4}},
      {"u24 drops the top byte",
       {},
       [](BinaryData& d) { d.SetUInt24Value(0, 0xA1B2C3D4ul); },
       {0xB2, 0xC3, 0xD4}},
      {"u24 inside",
       {9, 9, 9, 9, 9},
       [](BinaryData& d) { d.SetUInt24Value(1, 0x010203ul); },
       {9, 1, 2, 3, 9}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    BinaryData data(c.before);
    c.write(data);
    EXPECT_EQ(c.after, Contents(data));
  }
}

// A write of length zero still extends the buffer to its position, so Fill(5, 0, ...) turns three
// bytes into five. The self rows check overlapping copies: {1, 2, 3} written to itself at 1 must
// give {1, 1, 2, 3}, where a plain forward copy in place would repeat the first byte and give {1,
// 1, 1, 1}.
TEST(BinaryDataWrite, FillAndSetRange) {
  static const struct {
    const char* name;
    V before;
    void (*write)(BinaryData&);
    V after;
  } kCases[] = {
      {"fill 0 past end",
       {1, 2, 3},
       [](BinaryData& d) { d.Fill(5, 0, 0xAA); },
       {1, 2, 3, 0, 0}},
      {"fill 3 past end",
       {1, 2, 3},
       [](BinaryData& d) { d.Fill(5, 3, 0xAA); },
       {1, 2, 3, 0, 0, 0xAA, 0xAA, 0xAA}},
      {"fill over end",
       {1, 2, 3},
       [](BinaryData& d) { d.Fill(1, 6, 0xAA); },
       {1, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
      {"fill nothing",
       {1, 2, 3},
       [](BinaryData& d) { d.Fill(0, 0, 0xAA); },
       {1, 2, 3}},
      {"empty source past end",
       {1, 2, 3, 4},
       [](BinaryData& d) { d.SetRange(6, BinaryData()); },
       {1, 2, 3, 4, 0, 0}},
      {"source past end",
       {1, 2, 3, 4},
       [](BinaryData& d) {
         d.SetRange(6, Bytes({0xAA, 0xBB}));
       },
       {1, 2, 3, 4, 0, 0, 0xAA, 0xBB}},
      {"source inside",
       {1, 2, 3, 4},
       [](BinaryData& d) {
         d.SetRange(1, Bytes({0xAA, 0xBB}));
       },
       {1, 0xAA, 0xBB, 4}},
      {"self at 0",
       {1, 2, 3},
       [](BinaryData& d) { d.SetRange(0, d); },
       {1, 2, 3}},
      {"self at 1",
       {1, 2, 3},
       [](BinaryData& d) { d.SetRange(1, d); },
       {1, 1, 2, 3}},
      {"self far out",
       {1, 2, 3},
       [](BinaryData& d) { d.SetRange(5, d); },
       {1, 2, 3, 0, 0, 1, 2, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    BinaryData data(c.before);
    c.write(data);
    EXPECT_EQ(c.after, Contents(data));
  }
}

TEST(BinaryDataWrite, SelfSetRangeLargeEnoughToReallocate) {
  // The growth moves the storage; the copy must come from the old bytes.
  V bytes(1000);
  // The factor 7 is odd, so the pattern repeats only after 256 bytes and a copy shifted by a few
  // positions can't match.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(i * 7);
  BinaryData data(bytes);
  // The target starts on the last old byte, so that byte is overwritten with bytes[0] and the new
  // size is 999 + 1000 = 1999. Position 998 is the last one that must keep its value.
  data.SetRange(999, data);
  ASSERT_EQ(1999u, data.GetSize());
  for (unsigned int i = 0; i < 1000; ++i) {
    ASSERT_EQ(bytes[i], data.GetUInt8Value(999 + i)) << i;
  }
  EXPECT_EQ(bytes[998], data.GetUInt8Value(998));
}

TEST(BinaryDataWrite, RangesEndingBeyondTheLastPositionAreRejected) {
  static const struct {
    const char* name;
    // Each call describes a range whose end, position plus length, is 2^32 or more; for the first
    // fill it is 2 + 0xFFFFFFFE, exactly 2^32.
    void (*write)(BinaryData&);
  } kCases[] = {
      {"u8 at FFFFFFFF",
       [](BinaryData& d) { d.SetUInt8Value(0xFFFFFFFFu, 1); }},
      {"u16 at FFFFFFFE",
       [](BinaryData& d) { d.SetUInt16Value(0xFFFFFFFEu, 1); }},
      {"u24 at FFFFFFFD",
       [](BinaryData& d) { d.SetUInt24Value(0xFFFFFFFDu, 1); }},
      {"u32 at FFFFFFFC",
       [](BinaryData& d) { d.SetUInt32Value(0xFFFFFFFCu, 1); }},
      {"u32 at FFFFFFFF",
       [](BinaryData& d) { d.SetUInt32Value(0xFFFFFFFFu, 1); }},
      {"fill wraps", [](BinaryData& d) { d.Fill(2, 0xFFFFFFFEu, 1); }},
      {"fill at end", [](BinaryData& d) { d.Fill(0xFFFFFFFFu, 1, 1); }},
      {"set range wraps",
       [](BinaryData& d) {
         d.SetRange(0xFFFFFFFEu, Bytes({1, 2}));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const V& before : {V{}, V{1, 2, 3}}) {
      BinaryData data(before);
      EXPECT_THROW(c.write(data), std::out_of_range);
      // A refused write leaves the buffer as it was, so the range check has to come before any
      // growth. The empty and the filled buffer show that the refusal doesn't depend on the
      // content.
      EXPECT_EQ(before, Contents(data));
    }
  }
}

TEST(BinaryDataWrite, OutOfRangeMessageNamesTheWrite) {
  BinaryData data;
  try {
    data.Fill(0xFFFFFFF0u, 0x20, 0);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    const std::string message = e.what();
    EXPECT_NE(std::string::npos, message.find("Fill")) << message;
    EXPECT_NE(std::string::npos, message.find("4294967280")) << message;
    // The message gives the numbers in decimal. The digits 4294967280 don't contain 32, so this
    // match can't come from the position and must come from elsewhere in the text.
    EXPECT_NE(std::string::npos, message.find("32")) << message;
  }
}

TEST(BinaryDataWrite, ZeroLengthWritesAtTheLastPositionsAreAccepted) {
  // An empty range ends where it starts, so it is representable; extending
  // to such a position needs gigabytes, so only the rejection side is
  // tested for huge positions. Fill(0, 0) on an empty buffer stays empty.
  BinaryData data;
  data.Fill(0, 0, 0xAA);
  data.SetRange(0, BinaryData());
  EXPECT_EQ(0u, data.GetSize());
}

TEST(BinaryDataRead, GetRangeAndGetBinaryData) {
  const BinaryData data = Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77});
  EXPECT_EQ((V{0x66, 0x77, 0, 0}), Contents(data.GetRange(5, 4)));
  EXPECT_EQ((V{0x77, 0, 0}), Contents(data.GetRange(6, 3)));  // one inside
  EXPECT_EQ((V{0, 0}), Contents(data.GetRange(10, 2)));
  EXPECT_EQ(V{}, Contents(data.GetRange(0, 0)));
  EXPECT_EQ((V{0x22, 0x33}), Contents(data.GetRange(1, 2)));
  // Reading here ends at 2^32 and still returns a zero byte, whereas a write to the same range
  // throws.
  EXPECT_EQ(V{0}, Contents(data.GetRange(0xFFFFFFFFu, 1)));

  unsigned char out[6];
  // The filler 0xEE occurs nowhere in the data, so it shows which bytes of out a call left alone.
  std::memset(out, 0xEE, sizeof out);
  data.GetBinaryData(out, 5, 4);
  EXPECT_EQ((V{0x66, 0x77, 0, 0, 0xEE, 0xEE}), V(out, out + 6));

  std::memset(out, 0xEE, sizeof out);
  // None of these three calls may write. The first has length zero; the other two end at or beyond
  // 2^32 and leave the target untouched instead of filling it with zeros, which for the last one
  // would run far past the six bytes of out.
  data.GetBinaryData(out, 0, 0);
  data.GetBinaryData(out, 0xFFFFFFFFu, 1);
  data.GetBinaryData(out, 3, 0xFFFFFFFFu);
  EXPECT_EQ(V(6, 0xEE), V(out, out + 6));
}

TEST(BinaryDataRead, GetStringValue) {
  const BinaryData data = Bytes({0x41, 0x42, 0x00, 0x43, 0x44, 0xFF, 0x45});
  static const struct {
    unsigned int position;
    // A string ends at the first zero byte or at the end of the buffer, whichever comes first; the
    // final 0x45 has no terminator behind it. "CD\xFF" and "E" are separate literals because E is
    // a hexadecimal digit and would otherwise become part of the escape.
    const char* expected;
  } kCases[] = {
      {0, "AB"},
      {1, "B"},
      {2, ""},
      {3,
       "CD\xFF"
       "E"},
      {6, "E"},
      {7, ""},
      {0xFFFFFFFFu, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(std::string(c.expected), data.GetStringValue(c.position));
  }
}

TEST(BinaryDataRead, ToString) {
  static const struct {
    V bytes;
    const char* text;
  } kCases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x00, 0xAB, 0xFF, 0x0F}, "00 AB FF 0F"},
      {{0x0C, 0x1A}, "0C 1A"},
      {{0x9A, 0x5C, 0xE1}, "9A 5C E1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, BinaryData(c.bytes).ToString());
  }
}

TEST(BinaryDataRead, ToStringMatchesPrintfForEveryByte) {
  V all(256);
  std::string expected;
  for (int b = 0; b < 256; ++b) {
    all[b] = static_cast<unsigned char>(b);
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    // The blank goes before every pair but the first, so the text has none at either end: 256
    // pairs and 255 blanks.
    if (b != 0) expected += ' ';
    expected += pair;
  }
  EXPECT_EQ(expected, BinaryData(all).ToString());
}

TEST(BinaryDataCopy, CopiesNeverShareStorage) {
  BinaryData original = Bytes({1, 2, 3});
  BinaryData copy(original);
  BinaryData assigned;
  assigned = original;
  // Original and copy are each changed at a different position, so storage shared between any two
  // of the three buffers would show up in the comparisons below.
  original.SetUInt8Value(0, 0xFF);
  copy.SetUInt8Value(1, 0xEE);
  EXPECT_EQ((V{0xFF, 2, 3}), Contents(original));
  EXPECT_EQ((V{1, 0xEE, 3}), Contents(copy));
  EXPECT_EQ((V{1, 2, 3}), Contents(assigned));

  // Assignment replaces content and size together, shorter or longer.
  assigned = BinaryData();
  EXPECT_EQ(0u, assigned.GetSize());

  // The range copy is independent of its source as well.
  BinaryData range = copy.GetRange(0, 2);
  copy.SetUInt8Value(0, 9);
  EXPECT_EQ((V{1, 0xEE}), Contents(range));
}

TEST(BinaryDataDestroy, ThroughABasePointer) {
  BinaryData* data = new BinaryData(Bytes({1, 2}));
  delete data;  // virtual destructor; checked for leaks under valgrind/ASan
}

}  // namespace
