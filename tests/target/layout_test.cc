// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The binary layout of the exported classes on armhf. Client programs are
// compiled against these sizes; a change of any of them breaks every client
// built before it. Only ARM builds compile these tests.

#if MORVANE_TARGET_ARMHF

#if !defined(__arm__) || defined(__aarch64__)
#error "MORVANE_TARGET_ARMHF is set but the compiler does not target 32-bit ARM"
#endif

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "morvane/group_value_exception.h"
#include "morvane/morvane_api.h"

namespace {

// The sizes below are those of a target with 32-bit pointers and a 32-bit
// long; the 32-bit long is also what the integer accessors' unsigned long
// and long hold there. Plain char is unsigned on ARM: the character and
// string codecs are checked not to depend on that in codec_bytes_test.cc.
static_assert(sizeof(void*) == 4, "armhf has 32-bit pointers");
static_assert(sizeof(long) == 4 && sizeof(unsigned long) == 4,
              "armhf has a 32-bit long");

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

}  // namespace

#endif  // MORVANE_TARGET_ARMHF
