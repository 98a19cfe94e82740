// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The size rule across every typed accessor (tests/support/accessors.h): a
// refused call throws GroupValueException("Size mismatch") and leaves the
// bytes, the defined size and every output untouched; an accepted one goes
// on whatever wrote the bytes; on an undefined value a getter leaves the
// size undefined and a setter adopts its own.

#include <vector>

#include "gtest/gtest.h"
#include "morvane/group_value.h"
#include "support/accessors.h"
#include "support/bytes.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Accessor;
using morvane_test::Contents;
using morvane_test::kAccessors;
using morvane_test::Results;
using V = std::vector<unsigned char>;

TEST(SizeRule, AccessorRunsOnlyOnItsOwnSize) {
  // Every own size, its neighbours, and sizes far from all of them.
  static const unsigned int kSizes[] = {
      1,  2,  3,  4,  5,  6,  7,  8,   9,   15,  16,  17,          24,
      25, 32, 33, 40, 63, 64, 65, 111, 112, 113, 120, 0x80000010u, 0xFFFFFFFFu};
  const V bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0x1E};
  for (unsigned int size : kSizes) {
    for (const Accessor& accessor : kAccessors) {
      SCOPED_TRACE(testing::Message() << accessor.name << " on size " << size);
      GroupValue value(BinaryData(bytes), size);
      Results results;
      if (accessor.own_size == size) {
        EXPECT_NO_THROW(accessor.get(value, results));
        EXPECT_FALSE(results.Untouched());
        EXPECT_NO_THROW(accessor.set(value));
        EXPECT_EQ(size, value.GetDefinedSize());
      } else {
        EXPECT_THROW_MSG(accessor.get(value, results), GroupValueException,
                         "Size mismatch");
        EXPECT_TRUE(results.Untouched());
        EXPECT_THROW_MSG(accessor.set(value), GroupValueException,
                         "Size mismatch");
        EXPECT_EQ(size, value.GetDefinedSize());
        EXPECT_EQ(bytes, Contents(value.GetRawData()));
      }
    }
  }
}

TEST(SizeRule, UndefinedSizeAcceptsEveryAccessor) {
  for (const Accessor& accessor : kAccessors) {
    SCOPED_TRACE(accessor.name);
    // With bytes, and with none (a getter then reads zeros).
    for (const V& bytes : {V{0x12, 0x34}, V{}}) {
      GroupValue value(BinaryData(bytes), 0);
      Results results;
      EXPECT_NO_THROW(accessor.get(value, results));
      EXPECT_EQ(0u, value.GetDefinedSize());
      EXPECT_NO_THROW(accessor.set(value));
      EXPECT_EQ(accessor.own_size, value.GetDefinedSize());
    }
  }
}

TEST(SizeRule, GettersReadOnlyTheBytesOfTheirOwnSize) {
  // Bytes beyond an accessor's own size (rounded up to whole bytes) are
  // never read: a getter gives the same on a long buffer as on its own
  // bytes alone.
  const V bytes{0xA5, 0x96, 0xC3, 0x7E, 0x81, 0x5A, 0xF0, 0x0F,
                0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x21, 0x3C, 0xE7};
  for (const Accessor& accessor : kAccessors) {
    SCOPED_TRACE(accessor.name);
    const std::size_t own_bytes = (accessor.own_size + 7) / 8;
    const GroupValue own(
        BinaryData(V(bytes.begin(), bytes.begin() + own_bytes)),
        accessor.own_size);
    const GroupValue longer(BinaryData(bytes), accessor.own_size);
    Results from_own, from_longer;
    accessor.get(own, from_own);
    accessor.get(longer, from_longer);
    EXPECT_EQ(from_own.Describe(), from_longer.Describe());
  }
}

}  // namespace
