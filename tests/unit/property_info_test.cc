// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "morvane/property_info.h"

#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace {

using Morvane::PropertyDatatype;
using Morvane::PropertyInfo;

// Each row pins the enumerator's numeric code as well as its size, so renumbering an enumerator
// fails here even if its size is still found.
TEST(PropertyInfo, SizeOfEveryListedDatatype) {
  static const struct {
    PropertyDatatype datatype;
    int code;
    int size;
  } kCases[] = {
      {Morvane::PDT_CONTROL, 0x00, 0},
      {Morvane::PDT_CHAR, 0x01, 1},
      {Morvane::PDT_UNSIGNED_CHAR, 0x02, 1},
      {Morvane::PDT_INT, 0x03, 2},
      {Morvane::PDT_UNSIGNED_INT, 0x04, 2},
      {Morvane::PDT_KNX_FLOAT, 0x05, 2},
      {Morvane::PDT_DATE, 0x06, 3},
      {Morvane::PDT_TIME, 0x07, 3},
      {Morvane::PDT_LONG, 0x08, 4},
      {Morvane::PDT_UNSIGNED_LONG, 0x09, 4},
      {Morvane::PDT_FLOAT, 0x0A, 4},
      {Morvane::PDT_DOUBLE, 0x0B, 8},
      {Morvane::PDT_CHAR_BLOCK, 0x0C, 10},
      {Morvane::PDT_POLL_GROUP_SETTING, 0x0D, 3},
      {Morvane::PDT_SHORT_CHAR_BLOCK, 0x0E, 5},
      {Morvane::PDT_DATE_TIME, 0x0F, 8},
      {Morvane::PDT_VARIABLE_LENGTH, 0x10, 0},
      {Morvane::PDT_GENERIC_01, 0x11, 1},
      {Morvane::PDT_GENERIC_02, 0x12, 2},
      {Morvane::PDT_GENERIC_03, 0x13, 3},
      {Morvane::PDT_GENERIC_04, 0x14, 4},
      {Morvane::PDT_GENERIC_05, 0x15, 5},
      {Morvane::PDT_GENERIC_06, 0x16, 6},
      {Morvane::PDT_GENERIC_07, 0x17, 7},
      {Morvane::PDT_GENERIC_08, 0x18, 8},
      {Morvane::PDT_GENERIC_09, 0x19, 9},
      {Morvane::PDT_GENERIC_10, 0x1A, 10},
      {Morvane::PDT_GENERIC_11, 0x1B, 11},
      {Morvane::PDT_GENERIC_12, 0x1C, 12},
      {Morvane::PDT_GENERIC_13, 0x1D, 13},
      {Morvane::PDT_GENERIC_14, 0x1E, 14},
      {Morvane::PDT_GENERIC_15, 0x1F, 15},
      {Morvane::PDT_GENERIC_16, 0x20, 16},
      {Morvane::PDT_GENERIC_17, 0x21, 17},
      {Morvane::PDT_GENERIC_18, 0x22, 18},
      {Morvane::PDT_GENERIC_19, 0x23, 19},
      {Morvane::PDT_GENERIC_20, 0x24, 20},
      {Morvane::PDT_UTF8, 0x2F, 0},
      {Morvane::PDT_VERSION, 0x30, 2},
      {Morvane::PDT_ALARM_INFO, 0x31, 6},
      {Morvane::PDT_BINARY_INFORMATION, 0x32, 1},
      {Morvane::PDT_BITSET8, 0x33, 1},
      {Morvane::PDT_BITSET16, 0x34, 2},
      {Morvane::PDT_ENUM8, 0x35, 1},
      {Morvane::PDT_SCALING, 0x36, 1},
      {Morvane::PDT_NE_VL, 0x3C, 0},
      {Morvane::PDT_NE_FL, 0x3D, 0},
      {Morvane::PDT_FUNCTION, 0x3E, 0},
      {Morvane::PDT_ESCAPE, 0x3F, 0},
  };
  // The loop below uses the literal 49 for both tables. Stopping here keeps it from reading past
  // kCases if a row is removed, and makes an added row show up.
  ASSERT_EQ(49u, sizeof kCases / sizeof kCases[0]);
  const PropertyInfo* info = PropertyInfo::Instance();
  for (std::size_t i = 0; i < 49; ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.code, static_cast<int>(c.datatype));
    // The size is checked twice, through the lookup and straight from the exported table, so a
    // fault in one cannot hide behind the other.
    EXPECT_EQ(c.size, info->GetPropertySize(c.datatype));
    // The exported table holds the same rows in the same order.
    EXPECT_EQ(c.datatype,
              PropertyInfo::_sPropertyDatatypeInfoArray[i].datatype);
    EXPECT_EQ(c.size, PropertyInfo::_sPropertyDatatypeInfoArray[i].size);
  }
  // Index 49 is the row after the 49 listed ones; it closes the table with PDT_INVALID and size 0.
  EXPECT_EQ(Morvane::PDT_INVALID,
            PropertyInfo::_sPropertyDatatypeInfoArray[49].datatype);
  EXPECT_EQ(0, PropertyInfo::_sPropertyDatatypeInfoArray[49].size);
}

TEST(PropertyInfo, UnlistedCodesHaveSizeZero) {
  const PropertyInfo* info = PropertyInfo::Instance();
  // The codes sit at the edges of the gaps: 0x25 and 0x2E lie between PDT_GENERIC_20 (0x24) and
  // PDT_UTF8 (0x2F), 0x37 and 0x3B between PDT_SCALING (0x36) and PDT_NE_VL (0x3C), and 0x40
  // follows PDT_ESCAPE. Listed datatypes such as PDT_CONTROL also give 0, so a result of 0 does
  // not tell a caller that a code is unlisted.
  for (int code : {0x25, 0x2E, 0x37, 0x3B, 0x40, 0xFF, -1, -2, 0x7FFFFFFF}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(0, info->GetPropertySize(static_cast<PropertyDatatype>(code)));
  }
}

TEST(PropertyInfo, OneInstanceForConcurrentFirstCalls) {
  // Run alone (each test is its own process under ctest), this is the
  // process's first call of Instance().
  constexpr int kThreads = 8;
  // All slots exist before the threads start. Each thread writes only its own element and the
  // vector never reallocates, so no lock is needed.
  std::vector<PropertyInfo*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing t while earlier threads may
  // still be running.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&seen, t] { seen[t] = PropertyInfo::Instance(); });
  // Joining makes the writes visible to this thread, and a std::thread destroyed while still
  // joinable would terminate the process.
  for (auto& thread : threads) thread.join();
  for (PropertyInfo* p : seen) {
    // This has to be an ASSERT, since seen[0] is dereferenced after the loop.
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(PropertyInfo::Instance(), p);
  }
  EXPECT_EQ(8, seen[0]->GetPropertySize(Morvane::PDT_DATE_TIME));
}

TEST(PropertyInfo, OwnInstanceGivesTheSameAnswers) {
  const PropertyInfo own;
  EXPECT_EQ(10, own.GetPropertySize(Morvane::PDT_CHAR_BLOCK));
  EXPECT_EQ(0, own.GetPropertySize(Morvane::PDT_INVALID));
  // The class can be constructed directly, so code must not take every PropertyInfo for the shared
  // one.
  EXPECT_NE(&own, PropertyInfo::Instance());
}

}  // namespace
