// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Lack of memory: a failed growth leaves a buffer as it was, a failed copy
// leaves nothing allocated behind, and std::bad_alloc reaches the caller.
//
// Most tests fail each allocation of an operation in turn (the first, then
// the second, ...) until the operation gets through, so that every
// allocation an implementation makes is covered, however many there are.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/alloc_hook.h"
#include "support/bytes.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Bytes;
using morvane_test::Contents;
using morvane_test::FailingAllocation;
using morvane_test::LiveAllocations;
using V = std::vector<unsigned char>;

// No operation here needs more allocations than this.
constexpr std::size_t kMaxAllocations = 64;

// Runs operation with allocation n failing, for n = 1, 2, ... until it
// completes. Each failed run must throw std::bad_alloc and leave no block
// allocated; then check() looks at what the operation was given. Returns
// the number of failed runs (the allocations the operation needs).
template <typename Operation, typename Check>
std::size_t FailEachAllocation(Operation operation, Check check) {
  for (std::size_t n = 1; n <= kMaxAllocations; ++n) {
    const std::size_t live = LiveAllocations();
    bool failed = false;
    {
      FailingAllocation fail(n);
      try {
        operation();
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    if (!failed) return n - 1;
    EXPECT_EQ(live, LiveAllocations())
        << "leak when allocation " << n << " failed";
    check();
  }
  ADD_FAILURE() << "still failing after " << kMaxAllocations << " allocations";
  return kMaxAllocations;
}

TEST(BinaryDataOutOfMemory, FailedGrowthLeavesTheBufferAsItWas) {
  static const struct {
    const char* name;
    void (*write)(BinaryData&);
  } kCases[] = {
      {"u8", [](BinaryData& d) { d.SetUInt8Value(100, 1); }},
      {"u16", [](BinaryData& d) { d.SetUInt16Value(2, 0xA1B2); }},
      {"u24", [](BinaryData& d) { d.SetUInt24Value(1, 0xA1B2C3); }},
      {"u32", [](BinaryData& d) { d.SetUInt32Value(2, 1); }},
      {"fill", [](BinaryData& d) { d.Fill(1, 64, 0xAA); }},
      {"fill of nothing past the end", [](BinaryData& d) { d.Fill(9, 0, 1); }},
      {"set range", [](BinaryData& d) { d.SetRange(2, d); }},
      {"set range from another buffer",
       [](BinaryData& d) { d.SetRange(3, BinaryData(V(40, 7))); }},
      {"set empty range past the end",
       [](BinaryData& d) { d.SetRange(8, BinaryData()); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Exactly three bytes of storage: every one of these writes must grow.
    BinaryData data(V{1, 2, 3});
    const std::size_t failures =
        FailEachAllocation([&] { c.write(data); },
                           [&] {
                             EXPECT_EQ((V{1, 2, 3}), Contents(data));
                           });
    EXPECT_GE(failures, 1u);
  }
}

TEST(BinaryDataOutOfMemory, WriteEndingAtTheLastPositionIsRepresentable) {
  // A range ending exactly at 0xFFFFFFFF can be written: when its growth
  // cannot be had that is std::bad_alloc, never std::out_of_range (which a
  // write ending one further gives). The growth is refused here, sparing
  // 4 GiB, while small allocations (an exception's message) go through.
  static const struct {
    const char* name;
    void (*write)(BinaryData&);
  } kCases[] = {
      {"u8", [](BinaryData& d) { d.SetUInt8Value(0xFFFFFFFEu, 1); }},
      {"u16", [](BinaryData& d) { d.SetUInt16Value(0xFFFFFFFDu, 1); }},
      {"u24", [](BinaryData& d) { d.SetUInt24Value(0xFFFFFFFCu, 1); }},
      {"u32", [](BinaryData& d) { d.SetUInt32Value(0xFFFFFFFBu, 1); }},
      {"fill", [](BinaryData& d) { d.Fill(0xFFFFFFF0u, 15, 0xAA); }},
      {"empty fill", [](BinaryData& d) { d.Fill(0xFFFFFFFFu, 0, 0xAA); }},
      {"set range",
       [](BinaryData& d) { d.SetRange(0xFFFFFFFCu, BinaryData(V(3, 7))); }},
      {"set empty range",
       [](BinaryData& d) { d.SetRange(0xFFFFFFFFu, BinaryData()); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    BinaryData data(V{1, 2, 3});
    bool bad_alloc = false;
    {
      morvane_test::FailingLargeAllocations fail(std::size_t{1} << 20);
      try {
        c.write(data);
      } catch (const std::bad_alloc&) {
        bad_alloc = true;
      } catch (const std::out_of_range& e) {
        ADD_FAILURE() << "std::out_of_range: " << e.what();
      }
    }
    EXPECT_TRUE(bad_alloc);
    EXPECT_EQ((V{1, 2, 3}), Contents(data));
  }
}

TEST(BinaryDataOutOfMemory, GrowthAllocatesOnce) {
  BinaryData data;
  morvane_test::AllocationCounter counter;
  data.Fill(0, 4096, 0x55);
  EXPECT_EQ(1u, counter.Count());
}

// What the constructors copy from, and the buffer the results come from.
struct Sources {
  const unsigned char raw[3] = {9, 8, 7};
  const V vector = V(20, 0x33);
  const BinaryData buffer = BinaryData(V{0x41, 0x42, 0x43, 0x00, 0x44});
  // Longer than any short-string buffer, so that a text result allocates.
  const BinaryData text = BinaryData(V(40, 0x61));
};

TEST(BinaryDataOutOfMemory, ConstructorsAndResultsLeakNothing) {
  static const struct {
    const char* name;
    void (*make)(const Sources& s);
  } kCases[] = {
      {"one byte", [](const Sources&) { BinaryData d(std::uint8_t{0xAB}); }},
      {"16 bits", [](const Sources&) { BinaryData d(std::uint16_t{0xA1B2}); }},
      {"32 bits", [](const Sources&) { BinaryData d(5ul); }},
      {"address and count", [](const Sources& s) { BinaryData d(s.raw, 3); }},
      {"vector", [](const Sources& s) { BinaryData d(s.vector); }},
      {"copy", [](const Sources& s) { BinaryData d(s.buffer); }},
      {"assignment",
       [](const Sources& s) {
         BinaryData d;
         d = s.buffer;
       }},
      {"GetRange", [](const Sources& s) { s.buffer.GetRange(3, 40); }},
      {"ToString", [](const Sources& s) { s.text.ToString(); }},
      {"GetStringValue", [](const Sources& s) { s.text.GetStringValue(0); }},
  };
  const Sources sources;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::size_t failures =
        FailEachAllocation([&] { c.make(sources); },
                           [&] {
                             EXPECT_EQ((V{0x41, 0x42, 0x43, 0x00, 0x44}),
                                       Contents(sources.buffer));
                             EXPECT_EQ(V(40, 0x61), Contents(sources.text));
                           });
    EXPECT_GE(failures, 1u);
  }
}

TEST(BinaryDataOutOfMemory, FailedAssignmentLeavesNothingBehind) {
  BinaryData target(V{1, 2});
  const BinaryData source(V(30, 0xEE));
  FailEachAllocation([&] { target = source; }, [] {});
  EXPECT_EQ(V(30, 0xEE), Contents(target));
}

TEST(GroupValueOutOfMemory, ConstructorsLeakNothing) {
  const BinaryData payload(V{0x0C, 0x1A, 0x33});
  const GroupValue original(payload, 24);
  static const struct {
    const char* name;
    void (*make)(const BinaryData& payload, const GroupValue& original);
  } kCases[] = {
      {"from bytes",
       [](const BinaryData& p, const GroupValue&) { GroupValue v(p); }},
      {"from bytes and size",
       [](const BinaryData& p, const GroupValue&) { GroupValue v(p, 16); }},
      {"copy", [](const BinaryData&, const GroupValue& o) { GroupValue v(o); }},
      {"assignment",
       [](const BinaryData&, const GroupValue& o) {
         GroupValue v;
         v = o;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::size_t failures = FailEachAllocation(
        [&] { c.make(payload, original); },
        [&] {
          EXPECT_EQ((V{0x0C, 0x1A, 0x33}), Contents(payload));
          EXPECT_EQ(24u, original.GetDefinedSize());
        });
    EXPECT_GE(failures, 1u);
  }
}

TEST(GroupValueOutOfMemory, FailedSetRawDataKeepsBytesAndSize) {
  // The explicit size 1 would become 40 if the size were derived before
  // the copy succeeded.
  GroupValue value(Bytes({0xFE, 0x55}), 1);
  const BinaryData replacement(V{1, 2, 3, 4, 5});
  const std::size_t failures = FailEachAllocation(
      [&] { value.SetRawData(replacement); },
      [&] {
        EXPECT_EQ((V{0xFE, 0x55}), Contents(value.GetRawData()));
        EXPECT_EQ(1u, value.GetDefinedSize());
      });
  EXPECT_GE(failures, 1u);
  EXPECT_EQ((V{1, 2, 3, 4, 5}), Contents(value.GetRawData()));
  EXPECT_EQ(40u, value.GetDefinedSize());
}

TEST(GroupValueOutOfMemory, FailedSetterKeepsTheAdoptedSize) {
  static const struct {
    const char* name;
    unsigned int own;
    void (*set)(GroupValue&);
  } kCases[] = {
      {"boolean", 1, [](GroupValue& v) { v.SetAsBoolean(true); }},
      {"unsigned 4", 4, [](GroupValue& v) { v.SetAsUnsigned4(0xFF); }},
      {"signed 8", 8, [](GroupValue& v) { v.SetAsSigned8(-2); }},
      {"unsigned 16", 16, [](GroupValue& v) { v.SetAsUnsigned16(258); }},
      {"unsigned 24", 24, [](GroupValue& v) { v.SetAsUnsigned24(0xA1B2C3); }},
      {"float 32", 32, [](GroupValue& v) { v.SetAsFloat32(-2.5f); }},
      {"two-byte float", 16, [](GroupValue& v) { v.SetAsFloat16(21.0); }},
      {"time of day", 24,
       [](GroupValue& v) { v.SetAsTimeOfDay(14, 30, 5, GroupValue::Friday); }},
      {"date", 24, [](GroupValue& v) { v.SetAsDate(24, 12, 2013); }},
      {"date-time", 64,
       [](GroupValue& v) {
         v.SetAsDateTime(24, 12, 2013, 18, 45, 1, GroupValue::Tuesday, true,
                         false, true, false, true, false, true, false, true);
       }},
      {"string", 112, [](GroupValue& v) { v.SetAsString14("Hello, world!!"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GroupValue done;
    c.set(done);
    const V written = Contents(done.GetRawData());
    std::size_t failures = 0;
    for (std::size_t n = 1; n <= kMaxAllocations; ++n) {
      GroupValue value;
      bool failed = false;
      {
        FailingAllocation fail(n);
        try {
          c.set(value);
        } catch (const std::bad_alloc&) {
          failed = true;
        }
      }
      if (!failed) break;
      ++failures;
      EXPECT_EQ(c.own, value.GetDefinedSize()) << "allocation " << n;
      // Whatever was written before the failing growth stays written.
      const V bytes = Contents(value.GetRawData());
      ASSERT_LT(bytes.size(), written.size());
      EXPECT_EQ(V(written.begin(), written.begin() + bytes.size()), bytes)
          << "allocation " << n;
    }
    EXPECT_GE(failures, 1u);
  }
}

TEST(GroupValueOutOfMemory, SizeMismatchNeedsNoMemory) {
  // The size rule's exception is thrown, not std::bad_alloc or terminate,
  // when its first allocation would fail.
  GroupValue value(Bytes({1, 2, 3, 4, 5}));
  bool caught = false;
  bool text_right = false;
  {
    FailingAllocation fail(1);
    try {
      value.GetAsUnsigned8();
    } catch (const GroupValueException& e) {
      caught = true;
      text_right = std::strcmp("Size mismatch", e.what()) == 0;
    }
  }
  EXPECT_TRUE(caught);
  EXPECT_TRUE(text_right);
  EXPECT_EQ(40u, value.GetDefinedSize());
}

TEST(GroupValueExceptionDeathTest, FailedCopyOfTheTextTerminates) {
  // "Size mismatch" fits a short-string buffer; a longer text has to be
  // allocated, and the constructor may not throw.
  EXPECT_DEATH(
      {
        FailingAllocation fail(1);
        GroupValueException e("a text too long for any short-string buffer");
      },
      "");
}

}  // namespace
