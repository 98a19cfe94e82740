// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Lack of memory in the first PropertyInfo::Instance(): each allocation of
// the first construction is failed in turn. A failed call throws
// std::bad_alloc and leaves nothing allocated and no instance behind, so
// the next call builds a complete table, and every later call returns that
// same instance.
//
// Each test needs a process in which Instance() has never been called:
// ctest runs every test of this binary in a process of its own, and no
// other code here calls Instance().

#include <cstddef>
#include <new>

#include "gtest/gtest.h"
#include "morvane/property_info.h"
#include "support/alloc_hook.h"

namespace {

using Morvane::PropertyInfo;
using morvane_test::FailingAllocation;
using morvane_test::LiveAllocations;

// More than the first construction needs (the instance and one map node
// for each of the 49 datatypes, in a plain implementation).
constexpr std::size_t kMaxAllocations = 64;

class FirstInstanceOutOfMemory : public ::testing::TestWithParam<std::size_t> {
};

TEST_P(FirstInstanceOutOfMemory, FailedCallLeavesNothingAndNextCallWorks) {
  const std::size_t failing = GetParam();
  const std::size_t live = LiveAllocations();
  morvane_test::AllocationCounter counter;
  PropertyInfo* first = nullptr;
  bool failed = false;
  {
    FailingAllocation fail(failing);
    try {
      first = PropertyInfo::Instance();
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  }
  if (failed) {
    EXPECT_EQ(live, LiveAllocations())
        << "leak when allocation " << failing << " failed";
    first = PropertyInfo::Instance();
  } else {
    // The construction got through on fewer allocations: nothing to fail.
    EXPECT_LT(counter.Count(), failing);
  }
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, PropertyInfo::Instance());
  // The table is complete, first and last entries included.
  EXPECT_EQ(0, first->GetPropertySize(Morvane::PDT_CONTROL));
  EXPECT_EQ(1, first->GetPropertySize(Morvane::PDT_CHAR));
  EXPECT_EQ(8, first->GetPropertySize(Morvane::PDT_DATE_TIME));
  EXPECT_EQ(20, first->GetPropertySize(Morvane::PDT_GENERIC_20));
  EXPECT_EQ(6, first->GetPropertySize(Morvane::PDT_ALARM_INFO));
  EXPECT_EQ(1, first->GetPropertySize(Morvane::PDT_SCALING));
  int listed = 0;
  for (const auto* info = PropertyInfo::_sPropertyDatatypeInfoArray;
       info->datatype != Morvane::PDT_INVALID; ++info) {
    EXPECT_EQ(info->size, first->GetPropertySize(info->datatype))
        << "datatype " << info->datatype;
    ++listed;
  }
  EXPECT_EQ(49, listed);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, FirstInstanceOutOfMemory,
                         ::testing::Range<std::size_t>(1, kMaxAllocations + 1));

// The last index must be past the whole construction, or the range above
// does not reach every allocation.
TEST(FirstInstanceAllocations, FitTheRangeAbove) {
  morvane_test::AllocationCounter counter;
  PropertyInfo::Instance();
  EXPECT_LT(counter.Count(), kMaxAllocations);
}

}  // namespace
