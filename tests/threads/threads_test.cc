// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Const operations of one object from several threads at once: the typed
// getters and raw reads of shared GroupValues, and the PropertyInfo
// instance from its first call on. Every thread must see what one thread
// alone sees; ThreadSanitizer (CI) reports any unsynchronised write.

#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "morvane/property_info.h"
#include "support/accessors.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using Morvane::PropertyInfo;
using morvane_test::Accessor;
using morvane_test::kAccessors;
using morvane_test::Results;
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

  for (const Accessor& accessor : kAccessors) {
    Results results;
    try {
      accessor.get(value, results);
      out += results.Describe() + '|';
    } catch (const GroupValueException& e) {
      out += e.what()[0] == 'S' ? "x " : "wrong message ";
    }
  }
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
