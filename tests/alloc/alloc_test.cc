// Copyright (c) libmorvaneapi developers.
//
// Lack of memory: a failed growth leaves a buffer as it was.

#include <new>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "support/alloc_hook.h"
#include "support/bytes.h"

namespace {

using Morvane::BinaryData;
using morvane_test::Contents;
using morvane_test::FailingAllocation;
using V = std::vector<unsigned char>;

TEST(BinaryDataOutOfMemory, FailedGrowthLeavesTheBufferAsItWas) {
  static const struct {
    const char* name;
    void (*write)(BinaryData&);
  } kCases[] = {
      {"u8", [](BinaryData& d) { d.SetUInt8Value(100, 1); }},
      {"u32", [](BinaryData& d) { d.SetUInt32Value(2, 1); }},
      {"fill", [](BinaryData& d) { d.Fill(1, 64, 0xAA); }},
      {"set range", [](BinaryData& d) { d.SetRange(2, d); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    BinaryData data(V{1, 2, 3});
    {
      FailingAllocation fail(1);
      EXPECT_THROW(c.write(data), std::bad_alloc);
    }
    EXPECT_EQ((V{1, 2, 3}), Contents(data));
  }
}

TEST(BinaryDataOutOfMemory, GrowthAllocatesOnce) {
  BinaryData data;
  morvane_test::AllocationCounter counter;
  data.Fill(0, 4096, 0x55);
  EXPECT_EQ(1u, counter.Count());
}

}  // namespace
