// Copyright (c) libmorvaneapi developers.
//
// Const operations of one object from several threads at once: the typed
// getters and raw reads of shared GroupValues, and the PropertyInfo
// instance from its first call on. Every thread must see what one thread
// alone sees; ThreadSanitizer (CI) reports any unsynchronised write.

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "morvane/property_info.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using Morvane::PropertyInfo;
using V = std::vector<unsigned char>;

constexpr int kThreads = 8;
constexpr int kRounds = 100;

// Runs body(thread index) on kThreads threads released together.
template <typename Body>
void RunTogether(Body body) {
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() != 0) std::this_thread::yield();
      body(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

void Append(std::string& out, unsigned long long value) {
  out += std::to_string(value);
  out += ' ';
}

// Every const operation of value, each result written down in order; a
// getter the size rule refuses is written down as "x".
template <typename Getter>
void Record(std::string& out, Getter getter) {
  try {
    getter();
  } catch (const GroupValueException& e) {
    out += e.what()[0] == 'S' ? "x " : "wrong message ";
  }
}

std::string EveryConstResult(const GroupValue& value) {
  std::string out;
  const BinaryData& raw = value.GetRawData();
  Append(out, value.GetDefinedSize());
  Append(out, raw.GetSize());
  out += raw.ToString() + '|';
  for (unsigned int p = 0; p < 16; ++p) {
    Append(out, raw.GetUInt8Value(p));
    Append(out, raw.GetUInt16Value(p));
    Append(out, raw.GetUInt24Value(p));
    Append(out, raw.GetUInt32Value(p));
    out += raw.GetStringValue(p) + '|';
  }
  out += raw.GetRange(2, 20).ToString() + '|';
  unsigned char copy[24];
  raw.GetBinaryData(copy, 1, sizeof copy);
  out.append(reinterpret_cast<const char*>(copy), sizeof copy);

  Record(out, [&] { Append(out, value.GetAsBoolean()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned2()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned3()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned4()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned5()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned6()); });
  Record(out,
         [&] { Append(out, static_cast<unsigned char>(value.GetAsChar())); });
  Record(out, [&] { Append(out, value.GetAsUnsigned8()); });
  Record(out, [&] {
    Append(out, static_cast<unsigned long long>(value.GetAsSigned8()));
  });
  Record(out, [&] { Append(out, value.GetAsUnsigned16()); });
  Record(out, [&] {
    Append(out, static_cast<unsigned long long>(value.GetAsSigned16()));
  });
  Record(out, [&] { Append(out, value.GetAsUnsigned24()); });
  Record(out, [&] { Append(out, value.GetAsUnsigned32()); });
  Record(out, [&] {
    Append(out, static_cast<unsigned long long>(value.GetAsSigned32()));
  });
  Record(out, [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%a ", value.GetAsFloat32());
    out += text;
  });
  Record(out, [&] {
    Append(out, static_cast<unsigned long long>(value.GetAsFloat16Int()));
  });
  Record(out, [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%a ", value.GetAsFloat16());
    out += text;
  });
  Record(out, [&] {
    int h = -1, m = -1, s = -1;
    GroupValue::DayOfWeek d = GroupValue::NoDay;
    value.GetAsTimeOfDay(&h, &m, &s, &d);
    for (int field : {h, m, s, static_cast<int>(d)}) Append(out, field);
  });
  Record(out, [&] {
    int d = -1, m = -1, y = -1;
    value.GetAsDate(&d, &m, &y);
    for (int field : {d, m, y}) Append(out, field);
  });
  Record(out, [&] {
    int fields[6];
    GroupValue::DayOfWeek day = GroupValue::NoDay;
    bool flags[9];
    value.GetAsDateTime(&fields[0], &fields[1], &fields[2], &fields[3],
                        &fields[4], &fields[5], &day, &flags[0], &flags[1],
                        &flags[2], &flags[3], &flags[4], &flags[5], &flags[6],
                        &flags[7], &flags[8]);
    for (int field : fields) Append(out, field);
    Append(out, day);
    for (bool flag : flags) Append(out, flag);
  });
  Record(out, [&] { out += value.GetAsString14() + '|'; });
  return out;
}

TEST(ConcurrentReads, ConstOperationsOfSharedGroupValues) {
  const V bytes = {0xAB, 0x7F, 0xFF, 0x3C, 0x71, 0x0C, 0x18, 0x52,
                   0x2D, 0x00, 0x21, 0x80, 0x48, 0x65, 0x6C, 0x00};
  // Undefined (every getter reads), each own size, and sizes no accessor
  // has (every getter refuses).
  const std::vector<GroupValue> values = {
      GroupValue(BinaryData(bytes), 0),      GroupValue(BinaryData(bytes), 1),
      GroupValue(BinaryData(bytes), 16),     GroupValue(BinaryData(bytes), 24),
      GroupValue(BinaryData(bytes), 32),     GroupValue(BinaryData(bytes), 64),
      GroupValue(BinaryData(bytes), 112),    GroupValue(BinaryData(bytes)),
      GroupValue(BinaryData(V{0x7F, 0xFF})), GroupValue(),
  };
  std::vector<std::string> expected;
  for (const GroupValue& value : values)
    expected.push_back(EveryConstResult(value));

  std::atomic<int> differences{0};
  RunTogether([&](int t) {
    for (int round = 0; round < kRounds; ++round) {
      // Threads walk the values in different orders.
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t k = (i + t) % values.size();
        if (EveryConstResult(values[k]) != expected[k]) ++differences;
      }
    }
  });
  EXPECT_EQ(0, differences.load());
}

TEST(ConcurrentReads, FirstPropertyInfoInstanceFromManyThreads) {
  // This process has not called Instance() yet: the threads make the
  // first calls together, then look sizes up together.
  std::vector<PropertyInfo*> seen(kThreads, nullptr);
  std::atomic<int> differences{0};
  RunTogether([&](int t) {
    seen[t] = PropertyInfo::Instance();
    for (int round = 0; round < kRounds; ++round) {
      for (const auto* info = PropertyInfo::_sPropertyDatatypeInfoArray;
           info->datatype != Morvane::PDT_INVALID; ++info) {
        if (PropertyInfo::Instance()->GetPropertySize(info->datatype) !=
            info->size)
          ++differences;
      }
      if (seen[t]->GetPropertySize(Morvane::PDT_INVALID) != 0 ||
          seen[t]->GetPropertySize(
              static_cast<Morvane::PropertyDatatype>(0x40 + round)) != 0)
        ++differences;
    }
  });
  EXPECT_EQ(0, differences.load());
  for (PropertyInfo* p : seen) EXPECT_EQ(PropertyInfo::Instance(), p);
}

}  // namespace
