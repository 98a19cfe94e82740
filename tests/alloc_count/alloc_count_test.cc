// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// How often the library allocates: getters never (a string result of up to
// 14 characters fits the string's own short buffer), a growing write at most
// once, a group value's copy of its bytes at most once, and a setter only
// when its bytes do not fit yet.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/accessors.h"
#include "support/alloc_hook.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using morvane_test::Accessor;
using morvane_test::AllocationCounter;
using morvane_test::kAccessors;
using morvane_test::Results;
using V = std::vector<unsigned char>;

// Keeps a result from being optimised away.
template <typename T>
void Use(const T& value) {
  volatile T sink = value;
  (void)sink;
}

TEST(AllocationCount, GroupValueGettersAllocateNothing) {
  const BinaryData bytes(V{0x8C, 0x1A, 0x35, 0x4E, 0x97, 0x2D, 0xFF, 0x80, 0x41,
                           0x42, 0x43, 0x44, 0x45, 0x00});
  for (const Accessor& accessor : kAccessors) {
    SCOPED_TRACE(accessor.name);
    // At the getter's own size, and undefined with all bytes or none.
    const GroupValue values[] = {GroupValue(bytes, accessor.own_size),
                                 GroupValue(bytes, 0), GroupValue()};
    for (const GroupValue& value : values) {
      Results results;
      AllocationCounter counter;
      accessor.get(value, results);
      EXPECT_EQ(0u, counter.Count())
          << "defined size " << value.GetDefinedSize();
    }
  }
  const GroupValue value(bytes);
  AllocationCounter counter;
  Use(value.GetDefinedSize());
  Use(value.GetRawData().GetSize());
  EXPECT_EQ(0u, counter.Count());
}

TEST(AllocationCount, BinaryDataIntegerGettersAllocateNothing) {
  const BinaryData data(V{0x12, 0x34, 0x56, 0x78, 0x9A});
  // Inside, running over the end, past the end, at the last positions.
  for (unsigned int position : {0u, 3u, 5u, 1000u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(position);
    AllocationCounter counter;
    Use(data.GetUInt8Value(position));
    Use(data.GetUInt16Value(position));
    Use(data.GetUInt24Value(position));
    Use(data.GetUInt32Value(position));
    unsigned char out[8];
    data.GetBinaryData(out, position, sizeof out);
    Use(out[0]);
    Use(data.GetSize());
    EXPECT_EQ(0u, counter.Count());
  }
}

const BinaryData& Source() {
  static const BinaryData kSource(V(4096, 0x5A));
  return kSource;
}

TEST(AllocationCount, GrowingWriteAllocatesAtMostOnce) {
  Source();  // made outside the counted scopes
  static const struct {
    const char* name;
    void (*write)(BinaryData&);
  } kWrites[] = {
      {"u8 far out", [](BinaryData& d) { d.SetUInt8Value(100000, 1); }},
      {"u16 over the end", [](BinaryData& d) { d.SetUInt16Value(2, 1); }},
      {"u24 over the end", [](BinaryData& d) { d.SetUInt24Value(2, 1); }},
      {"u32 over the end", [](BinaryData& d) { d.SetUInt32Value(2, 1); }},
      {"fill", [](BinaryData& d) { d.Fill(1, 1 << 20, 0xAA); }},
      {"empty fill", [](BinaryData& d) { d.Fill(5000, 0, 0xAA); }},
      {"set range", [](BinaryData& d) { d.SetRange(7, Source()); }},
      {"set range from itself", [](BinaryData& d) { d.SetRange(3000, d); }},
  };
  for (const auto& w : kWrites) {
    SCOPED_TRACE(w.name);
    for (const V& start : {V{}, V{1, 2, 3}}) {
      BinaryData data(start);
      AllocationCounter counter;
      w.write(data);
      EXPECT_LE(counter.Count(), 1u)
          << "starting from " << start.size() << " bytes";
    }
  }
}

TEST(AllocationCount, GroupValueCopiesItsBytesInOneAllocation) {
  for (unsigned int size : {0u, 1u, 2u, 14u, 4096u}) {
    SCOPED_TRACE(size);
    const BinaryData bytes(V(size, 0x42));
    AllocationCounter counter;
    const GroupValue value(bytes);
    EXPECT_LE(counter.Count(), 1u);
    Use(value.GetDefinedSize());
  }
}

TEST(AllocationCount, SettersAllocateNothingWhenTheBytesFit) {
  const BinaryData room(V(16, 0));
  for (const Accessor& accessor : kAccessors) {
    SCOPED_TRACE(accessor.name);
    GroupValue value(room, 0);
    AllocationCounter counter;
    accessor.set(value);
    EXPECT_EQ(0u, counter.Count());
  }
}

}  // namespace
