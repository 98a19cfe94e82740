// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Buffers of hundreds of MiB to 4 GiB, at the limits of 32-bit sizes: a
// group value of 2^29 bytes or more refuses every accessor (8 bits per byte
// no longer fit 32 bits); a vector longer than 0xFFFFFFFF bytes is refused
// like a growth beyond the last position; on 32-bit targets the vector's
// and the string's own limits are a lack of memory (std::bad_alloc), not
// std::length_error. A test skips where its buffers cannot be allocated.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/accessors.h"
#include "support/alloc_hook.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Accessor;
using morvane_test::AllocationCounter;
using morvane_test::FailingAllocation;
using morvane_test::kAccessors;
using morvane_test::Results;

constexpr std::uint64_t k512MiB = std::uint64_t{1} << 29;

// A buffer of count bytes of 0x5A, or false where it cannot be allocated.
bool MakeBuffer(std::uint64_t count, BinaryData& data) {
  try {
    data.Fill(0, static_cast<unsigned int>(count), 0x5A);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

TEST(LargeGroupValue, ByteCountsWhoseBitsDoNotFit32BitsRefuseEveryAccessor) {
  static const struct {
    std::uint64_t bytes;
    unsigned int size;  // the derived size where 8 x bytes fits
  } kCases[] = {
      {k512MiB - 1, 0xFFFFFFF8u},  // the largest count that fits
      {k512MiB, 0},                // 8 x 2^29 would wrap to 0
      {k512MiB + 2, 0},            // would wrap to 16
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    GroupValue value;
    {
      BinaryData data;
      if (!MakeBuffer(c.bytes, data))
        GTEST_SKIP() << "cannot allocate " << c.bytes << " bytes here";
      try {
        value.SetRawData(data);
      } catch (const std::bad_alloc&) {
        GTEST_SKIP() << "cannot allocate a second " << c.bytes << " bytes here";
      }
    }
    if (c.size != 0) {
      EXPECT_EQ(c.size, value.GetDefinedSize());
    }
    for (const Accessor& accessor : kAccessors) {
      SCOPED_TRACE(accessor.name);
      Results results;
      EXPECT_THROW_MSG(accessor.get(value, results), GroupValueException,
                       "Size mismatch");
      EXPECT_THROW_MSG(accessor.set(value), GroupValueException,
                       "Size mismatch");
    }
    EXPECT_EQ(c.bytes, value.GetRawData().GetSize());
  }
}

TEST(LargeBinaryData, VectorLongerThanPositionsAddressIsRefused) {
  if (sizeof(std::size_t) <= 4)
    GTEST_SKIP() << "size_t is 32 bits here: no vector is that long";
  std::vector<unsigned char> bytes;
  try {
    bytes.resize(static_cast<std::size_t>((std::uint64_t{1} << 32) + 2), 0x5A);
  } catch (const std::bad_alloc&) {
    GTEST_SKIP() << "cannot allocate 4 GiB here";
  }
  {
    // Refused before any copy is tried, as a growth beyond 0xFFFFFFFF.
    AllocationCounter counter;
    EXPECT_THROW(BinaryData{bytes}, std::bad_alloc);
    EXPECT_EQ(0u, counter.Count());
  }
  // Exactly 0xFFFFFFFF bytes are addressable: the copy is tried (and made
  // to fail here, to spare another 4 GiB).
  bytes.resize(0xFFFFFFFFu);
  AllocationCounter counter;
  {
    FailingAllocation fail(1);
    EXPECT_THROW(BinaryData{bytes}, std::bad_alloc);
  }
  EXPECT_EQ(1u, counter.Count());
}

TEST(LargeBinaryData, ReadsOfRangesEndingAtTheLastPosition) {
  // A buffer of 0xFFFFFFFE bytes: ranges ending exactly at 0xFFFFFFFF are
  // representable and read the bytes that exist; one further they read as
  // absent.
  if (sizeof(std::size_t) <= 4)
    GTEST_SKIP() << "a 32-bit process holds no 4 GiB buffer";
  BinaryData data;
  if (!MakeBuffer(0xFFFFFFFEu, data))
    GTEST_SKIP() << "cannot allocate 4 GiB here";
  data.SetUInt24Value(0xFFFFFFFBu, 0x123456);
  EXPECT_EQ(0x123456u, data.GetUInt32Value(0xFFFFFFFBu));
  EXPECT_EQ(0x3456u, data.GetUInt24Value(0xFFFFFFFCu));
  EXPECT_EQ(0x56u, data.GetUInt16Value(0xFFFFFFFDu));
  EXPECT_EQ(0u, data.GetUInt32Value(0xFFFFFFFCu));
  EXPECT_EQ(0u, data.GetUInt16Value(0xFFFFFFFEu));

  const BinaryData range = data.GetRange(0xFFFFFFFCu, 3);
  EXPECT_EQ("34 56 00", range.ToString());
  EXPECT_EQ("00 00 00", data.GetRange(0xFFFFFFFDu, 3).ToString());
  unsigned char out[3] = {0xEE, 0xEE, 0xEE};
  data.GetBinaryData(out, 0xFFFFFFFCu, 3);
  EXPECT_EQ(0x34, out[0]);
  EXPECT_EQ(0x56, out[1]);
  EXPECT_EQ(0x00, out[2]);
  EXPECT_EQ("V", data.GetStringValue(0xFFFFFFFDu));  // 0x56, then the end
}

TEST(LargeBinaryData, RunLongerThanAStringHoldsIsLackOfMemory) {
  const std::uint64_t run = std::uint64_t{1} << 30;
  if (std::string().max_size() >= run)
    GTEST_SKIP() << "std::string holds 2^30 characters here";
  BinaryData data;
  if (!MakeBuffer(run, data)) GTEST_SKIP() << "cannot allocate 1 GiB here";
  AllocationCounter counter;
  EXPECT_THROW(data.GetStringValue(0), std::bad_alloc);
  EXPECT_EQ(0u, counter.Count());
  // A shorter run, from a later position, is read.
  EXPECT_EQ(std::string(16, 0x5A), data.GetStringValue(run - 16));
}

}  // namespace
