// Copyright (c) libmorvaneapi developers.
//
// How often the library allocates: getters never (except those returning a
// string), a growing write at most once, a group value's copy of its bytes
// at most once, and a setter only when its bytes do not fit yet.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/alloc_hook.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using morvane_test::AllocationCounter;
using V = std::vector<unsigned char>;

// Keeps a result from being optimised away.
template <typename T>
void Use(const T& value) {
  volatile T sink = value;
  (void)sink;
}

struct DateTimeFields {
  int day, month, year, hour, minutes, seconds;
  GroupValue::DayOfWeek dayOfWeek;
  bool flags[9];
};

void GetEveryDateTimeField(const GroupValue& v) {
  DateTimeFields f;
  v.GetAsDateTime(&f.day, &f.month, &f.year, &f.hour, &f.minutes, &f.seconds,
                  &f.dayOfWeek, &f.flags[0], &f.flags[1], &f.flags[2],
                  &f.flags[3], &f.flags[4], &f.flags[5], &f.flags[6],
                  &f.flags[7], &f.flags[8]);
  Use(f.year);
}

const struct {
  const char* name;
  unsigned int ownSize;
  void (*get)(const GroupValue&);
} kGetters[] = {
    {"Boolean", 1, [](const GroupValue& v) { Use(v.GetAsBoolean()); }},
    {"Unsigned2", 2, [](const GroupValue& v) { Use(v.GetAsUnsigned2()); }},
    {"Unsigned3", 3, [](const GroupValue& v) { Use(v.GetAsUnsigned3()); }},
    {"Unsigned4", 4, [](const GroupValue& v) { Use(v.GetAsUnsigned4()); }},
    {"Unsigned5", 5, [](const GroupValue& v) { Use(v.GetAsUnsigned5()); }},
    {"Unsigned6", 6, [](const GroupValue& v) { Use(v.GetAsUnsigned6()); }},
    {"Char", 8, [](const GroupValue& v) { Use(v.GetAsChar()); }},
    {"Unsigned8", 8, [](const GroupValue& v) { Use(v.GetAsUnsigned8()); }},
    {"Signed8", 8, [](const GroupValue& v) { Use(v.GetAsSigned8()); }},
    {"Unsigned16", 16, [](const GroupValue& v) { Use(v.GetAsUnsigned16()); }},
    {"Signed16", 16, [](const GroupValue& v) { Use(v.GetAsSigned16()); }},
    {"Unsigned24", 24, [](const GroupValue& v) { Use(v.GetAsUnsigned24()); }},
    {"Unsigned32", 32, [](const GroupValue& v) { Use(v.GetAsUnsigned32()); }},
    {"Signed32", 32, [](const GroupValue& v) { Use(v.GetAsSigned32()); }},
    {"Float32", 32, [](const GroupValue& v) { Use(v.GetAsFloat32()); }},
    {"Float16Int", 16, [](const GroupValue& v) { Use(v.GetAsFloat16Int()); }},
    {"Float16", 16, [](const GroupValue& v) { Use(v.GetAsFloat16()); }},
    {"TimeOfDay", 24,
     [](const GroupValue& v) {
       int h, m, s;
       GroupValue::DayOfWeek d;
       v.GetAsTimeOfDay(&h, &m, &s, &d);
       Use(h + m + s + d);
     }},
    {"Date", 24,
     [](const GroupValue& v) {
       int d, m, y;
       v.GetAsDate(&d, &m, &y);
       Use(d + m + y);
     }},
    {"DateTime", 64, GetEveryDateTimeField},
    {"DefinedSize", 0, [](const GroupValue& v) { Use(v.GetDefinedSize()); }},
    {"RawData", 0, [](const GroupValue& v) { Use(v.GetRawData().GetSize()); }},
};

TEST(AllocationCount, GroupValueGettersAllocateNothing) {
  const BinaryData bytes(V{0x8C, 0x1A, 0x35, 0x4E, 0x97, 0x2D, 0xFF, 0x80});
  for (const auto& getter : kGetters) {
    SCOPED_TRACE(getter.name);
    // At the getter's own size, and undefined with all bytes or none.
    const GroupValue values[] = {GroupValue(bytes, getter.ownSize),
                                 GroupValue(bytes, 0), GroupValue()};
    for (const GroupValue& value : values) {
      AllocationCounter counter;
      getter.get(value);
      EXPECT_EQ(0u, counter.Count())
          << "defined size " << value.GetDefinedSize();
    }
  }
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
  static const struct {
    const char* name;
    void (*set)(GroupValue&);
  } kSetters[] = {
      {"Boolean", [](GroupValue& v) { v.SetAsBoolean(true); }},
      {"Unsigned4", [](GroupValue& v) { v.SetAsUnsigned4(9); }},
      {"Signed8", [](GroupValue& v) { v.SetAsSigned8(-5); }},
      {"Unsigned16", [](GroupValue& v) { v.SetAsUnsigned16(0xBEEF); }},
      {"Unsigned24", [](GroupValue& v) { v.SetAsUnsigned24(0xABCDEF); }},
      {"Signed32", [](GroupValue& v) { v.SetAsSigned32(-70000); }},
      {"Float32", [](GroupValue& v) { v.SetAsFloat32(2.5f); }},
      {"Float16", [](GroupValue& v) { v.SetAsFloat16(21.0); }},
      {"TimeOfDay",
       [](GroupValue& v) { v.SetAsTimeOfDay(14, 30, 5, GroupValue::Friday); }},
      {"Date", [](GroupValue& v) { v.SetAsDate(24, 12, 2013); }},
      {"DateTime",
       [](GroupValue& v) {
         v.SetAsDateTime(24, 12, 2013, 18, 45, 0, GroupValue::Tuesday, false,
                         true, false, false, false, false, false, true, true);
       }},
      {"String14", [](GroupValue& v) { v.SetAsString14("Hello"); }},
  };
  const BinaryData room(V(16, 0));
  for (const auto& s : kSetters) {
    SCOPED_TRACE(s.name);
    GroupValue value(room, 0);
    AllocationCounter counter;
    s.set(value);
    EXPECT_EQ(0u, counter.Count());
  }
}

}  // namespace
