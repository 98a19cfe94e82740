// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The group value core: construction, size derivation, raw access and the
// exception type. The size rule is checked for every accessor in
// size_rule_test.cc, the size derivation of 2^29 bytes and more in
// tests/large.

#include "morvane/group_value.h"

#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/bytes.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Contents;
using V = std::vector<unsigned char>;

// A default-constructed value is the baseline: size 0 means undefined, a state that many later
// tests also ask for explicitly by passing 0.
TEST(GroupValueCore, DefaultIsUndefinedAndEmpty) {
  const GroupValue value;
  EXPECT_EQ(0u, value.GetDefinedSize());
  EXPECT_EQ(0u, value.GetRawData().GetSize());
}

// From two bytes up the size is bytes times 8, so 14 bytes give 112 bits and 300 give 2400. One
// byte derives 0 (undefined), the same as no bytes, because accessors of 1 to 8 bits all keep
// their value in a single byte.
TEST(GroupValueCore, SizeDerivationFromByteCount) {
  static const struct {
    unsigned int bytes;
    unsigned int bits;
  } kCases[] = {{0, 0},  {1, 0},  {2, 16}, {3, 24},   {4, 32},   {5, 40},
                {7, 56}, {8, 64}, {9, 72}, {14, 112}, {15, 120}, {300, 2400}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    const BinaryData data(V(c.bytes, 0x5A));
    const GroupValue constructed(data);
    EXPECT_EQ(c.bits, constructed.GetDefinedSize());
    EXPECT_EQ(V(c.bytes, 0x5A), Contents(constructed.GetRawData()));

    // The starting size of 8 is there to be overwritten: in the cases of 0 and 1 bytes it shows
    // that SetRawData resets the size to 0 instead of keeping the old one.
    GroupValue replaced(BinaryData(), 8);
    replaced.SetRawData(data);
    EXPECT_EQ(c.bits, replaced.GetDefinedSize());
    EXPECT_EQ(V(c.bytes, 0x5A), Contents(replaced.GetRawData()));
  }
}

// The interface declares these two constructors as plain ones, so client
// code may rely on the conversions; the one-value constructors of
// BinaryData stay explicit.
static_assert(std::is_convertible<BinaryData, GroupValue>::value,
              "GroupValue(const BinaryData&) converts");
static_assert(
    std::is_convertible<std::vector<unsigned char>, BinaryData>::value,
    "BinaryData(const std::vector<unsigned char>&) converts");
static_assert(!std::is_convertible<unsigned char, BinaryData>::value &&
                  !std::is_convertible<unsigned short, BinaryData>::value &&
                  !std::is_convertible<unsigned long, BinaryData>::value,
              "the one-value constructors are explicit");

// The parameter type forces the conversion: passing a BinaryData compiles only while the
// GroupValue constructor is not explicit.
unsigned int SizeOf(const GroupValue& value) { return value.GetDefinedSize(); }

TEST(GroupValueCore, PayloadConvertsToAGroupValue) {
  const unsigned char payload[] = {0x0C, 0x1A, 0x00};
  EXPECT_EQ(24u, SizeOf(BinaryData(payload, 3)));
  // The vector is wrapped in BinaryData by hand because C++ applies at most one user-defined
  // conversion implicitly, and the step to GroupValue already uses it.
  EXPECT_EQ(16u, SizeOf(BinaryData(V{0x0C, 0x1A})));
}

// Four bytes would derive 32 bits. None of the listed sizes is 32, so each pass proves that the
// given number is stored as it is and the bytes are not cut or extended to fit.
TEST(GroupValueCore, ExplicitSizeIsTakenUnchecked) {
  for (unsigned int size : {0u, 1u, 7u, 16u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    const GroupValue value(morvane_test::Bytes({1, 2, 3, 4}), size);
    EXPECT_EQ(size, value.GetDefinedSize());
    EXPECT_EQ(4u, value.GetRawData().GetSize());
  }
}

TEST(GroupValueCore, OwnsItsBytes) {
  BinaryData payload = morvane_test::Bytes({0x0C, 0x1A});
  GroupValue value(payload);
  payload.SetUInt8Value(0, 0xFF);
  EXPECT_EQ((V{0x0C, 0x1A}), Contents(value.GetRawData()));

  GroupValue copy(value);
  GroupValue assigned;
  assigned = value;
  // Three new bytes move the source to 24 bits, so a copy that shared bytes or size with it would
  // no longer show two bytes and 16 bits.
  value.SetRawData(morvane_test::Bytes({1, 2, 3}));
  EXPECT_EQ((V{0x0C, 0x1A}), Contents(copy.GetRawData()));
  EXPECT_EQ(16u, copy.GetDefinedSize());
  EXPECT_EQ((V{0x0C, 0x1A}), Contents(assigned.GetRawData()));
  EXPECT_EQ(16u, assigned.GetDefinedSize());
}

TEST(GroupValueCore, RawDataIsTheMemberItself) {
  GroupValue value(morvane_test::Bytes({1, 2}));
  const BinaryData& raw = value.GetRawData();
  EXPECT_EQ(&raw, &value.GetRawData());
  // The reference taken before the call must show the new bytes, so a caller who needs the old
  // contents has to copy them first.
  value.SetRawData(morvane_test::Bytes({9, 8, 7, 6}));
  EXPECT_EQ((V{9, 8, 7, 6}), Contents(raw));
}

TEST(GroupValueCore, SetRawDataWithItsOwnBytesOnlyDerivesTheSize) {
  GroupValue one_byte(morvane_test::Bytes({0x01}), 1);
  // The argument refers to the very member being written. Clearing that member before copying
  // would lose the bytes, while the size must still be derived anew: 1 becomes 0 here, and 8
  // becomes 32 below.
  one_byte.SetRawData(one_byte.GetRawData());
  EXPECT_EQ(0u, one_byte.GetDefinedSize());
  EXPECT_EQ(V{0x01}, Contents(one_byte.GetRawData()));

  GroupValue four_bytes(morvane_test::Bytes({1, 2, 3, 4}), 8);
  four_bytes.SetRawData(four_bytes.GetRawData());
  EXPECT_EQ(32u, four_bytes.GetDefinedSize());
  EXPECT_EQ((V{1, 2, 3, 4}), Contents(four_bytes.GetRawData()));
}

TEST(GroupValueException, CarriesItsMessage) {
  const GroupValueException e("Size mismatch");
  EXPECT_STREQ("Size mismatch", e.what());
  const GroupValueException copy(e);
  EXPECT_STREQ("Size mismatch", copy.what());
  // EXPECT_NE on two char pointers compares addresses, not text.
  EXPECT_NE(e.what(), copy.what());  // the copy holds its own text

  try {
    throw GroupValueException("Size mismatch");
  } catch (const std::exception& caught) {
    EXPECT_STREQ("Size mismatch", caught.what());
    EXPECT_NE(nullptr, dynamic_cast<const GroupValueException*>(&caught));
  }
}

}  // namespace
