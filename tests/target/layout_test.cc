// Copyright (c) libmorvaneapi developers.
//
// The binary layout of the exported classes on armhf. Client programs are
// compiled against these sizes; a change of any of them breaks every client
// built before it. Only ARM builds compile these tests.

#if MORVANE_TARGET_ARMHF

#if !defined(__arm__) || defined(__aarch64__)
#error "MORVANE_TARGET_ARMHF is set but the compiler does not target 32-bit ARM"
#endif

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "morvane/group_value_exception.h"
#include "morvane/morvane_api.h"

namespace {

TEST(ArmhfLayout, SizesOfTheExportedClasses) {
  // vptr + std::vector (three pointers).
  EXPECT_EQ(16u, sizeof(Morvane::BinaryData));
  // vptr + BinaryData + unsigned int.
  EXPECT_EQ(24u, sizeof(Morvane::GroupValue));
  // vptr + std::string (pointer, length, 16-byte local buffer).
  EXPECT_EQ(28u, sizeof(Morvane::GroupValueException));
  // vptr only.
  EXPECT_EQ(4u, sizeof(Morvane::MorvaneApi));
  EXPECT_EQ(4u, alignof(Morvane::GroupValue));
}

TEST(ArmhfLayout, LongAndUnsignedLongAre32Bits) {
  EXPECT_EQ(4u, sizeof(long));
  EXPECT_EQ(4u, sizeof(unsigned long));
  EXPECT_EQ(32, std::numeric_limits<unsigned long>::digits);
  EXPECT_EQ(INT32_MIN, LONG_MIN);
  EXPECT_EQ(4u, sizeof(void*));
}

TEST(ArmhfLayout, LittleEndianWithUnsignedPlainChar) {
  const std::uint32_t word = 0x12345678u;
  unsigned char first;
  std::memcpy(&first, &word, 1);
  EXPECT_EQ(0x78, first);
  // Plain char is unsigned on ARM, signed on x86: GetAsChar/SetAsChar and
  // the string codec must not depend on it (see codec_bytes_test.cc).
  EXPECT_FALSE(std::numeric_limits<char>::is_signed);
}

}  // namespace

#endif  // MORVANE_TARGET_ARMHF
