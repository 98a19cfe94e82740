// Copyright (c) libmorvaneapi developers.
//
// The 14-character string, and the size rule across every typed accessor:
// a rejected call leaves the bytes, the defined size and every output
// untouched, an accepted one is accepted whatever accessor wrote the bytes.

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/group_value.h"
#include "support/bytes.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Bytes;
using morvane_test::Contents;
using V = std::vector<unsigned char>;

V Padded(const std::string& text) {
  V bytes(text.begin(), text.end());
  bytes.resize(14, 0x00);
  return bytes;
}

TEST(String14, EncodesAndReadsBack) {
  static const struct {
    std::string text;
    V bytes;
    std::string read_back;
  } kCases[] = {
      {"", V(14, 0x00), ""},
      {"Hello", Padded("Hello"), "Hello"},
      {"KNX 14 letters", Padded("KNX 14 letters"), "KNX 14 letters"},
      {"abcdefghijklmnopqrstuvwxyz", Padded("abcdefghijklmn"),
       "abcdefghijklmn"},
      {std::string("AB\0CD", 5),
       {'A', 'B', 0, 'C', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "AB"},
      {"\x80\xC3\xA4\xFF",
       {0x80, 0xC3, 0xA4, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "\x80\xC3\xA4\xFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    GroupValue value;
    value.SetAsString14(c.text);
    EXPECT_EQ(112u, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));
    EXPECT_EQ(c.read_back, value.GetAsString14());
  }
}

TEST(String14, EveryHighByteTravelsUnchanged) {
  for (unsigned int first = 0x80; first <= 0xFF; first += 14) {
    SCOPED_TRACE(first);
    V bytes;
    for (unsigned int b = first; b < first + 14; ++b)
      bytes.push_back(static_cast<unsigned char>(b <= 0xFF ? b : 0x41));
    const std::string text(bytes.begin(), bytes.end());

    EXPECT_EQ(text, GroupValue(BinaryData(bytes)).GetAsString14());
    GroupValue written;
    written.SetAsString14(text);
    EXPECT_EQ(bytes, Contents(written.GetRawData()));
  }
}

TEST(String14, ShortAndLongBuffers) {
  const GroupValue empty;
  EXPECT_EQ("", empty.GetAsString14());
  EXPECT_EQ(0u, empty.GetDefinedSize());

  const GroupValue one_byte(Bytes({0x5A}));
  EXPECT_EQ(0u, one_byte.GetDefinedSize());
  EXPECT_EQ("Z", one_byte.GetAsString14());

  const V full = Padded("0123456789ABCD");
  const GroupValue fourteen{BinaryData(full)};
  EXPECT_EQ(112u, fourteen.GetDefinedSize());
  EXPECT_EQ("0123456789ABCD", fourteen.GetAsString14());

  // Bytes from position 14 on are neither read nor written.
  V twenty = full;
  twenty.insert(twenty.end(), {'x', 'y', 'z', 'u', 'v', 'w'});
  GroupValue longer(BinaryData(twenty), 112);
  EXPECT_EQ("0123456789ABCD", longer.GetAsString14());
  longer.SetAsString14("Hi");
  V expected = Padded("Hi");
  expected.insert(expected.end(), {'x', 'y', 'z', 'u', 'v', 'w'});
  EXPECT_EQ(expected, Contents(longer.GetRawData()));
  EXPECT_EQ("Hi", longer.GetAsString14());
}

TEST(String14, OtherSizesAreRejectedUntouched) {
  for (unsigned int size : {16u, 120u}) {
    SCOPED_TRACE(size);
    GroupValue value(Bytes({'A', 'B'}), size);
    EXPECT_THROW_MSG(value.GetAsString14(), GroupValueException,
                     "Size mismatch");
    EXPECT_THROW_MSG(value.SetAsString14("xyz"), GroupValueException,
                     "Size mismatch");
    EXPECT_EQ(size, value.GetDefinedSize());
    EXPECT_EQ((V{'A', 'B'}), Contents(value.GetRawData()));
  }
}

// Everything an accessor can write to outside the group value, filled with
// a pattern no accessor produces so that any write shows.
struct Outputs {
  int ints[6];
  GroupValue::DayOfWeek day;
  bool flags[9];
  Outputs() {
    for (int& i : ints) i = -12345;
    day = static_cast<GroupValue::DayOfWeek>(-777);
    std::memset(flags, 0x5A, sizeof flags);  // neither false nor true
  }
  bool Untouched() const {
    const Outputs fresh;
    return std::memcmp(ints, fresh.ints, sizeof ints) == 0 &&
           day == fresh.day &&
           std::memcmp(flags, fresh.flags, sizeof flags) == 0;
  }
};

struct Accessor {
  const char* name;
  unsigned int own_size;
  void (*call)(GroupValue&, Outputs&);
};

const Accessor kAccessors[] = {
    {"GetAsBoolean", 1, [](GroupValue& v, Outputs&) { v.GetAsBoolean(); }},
    {"SetAsBoolean", 1, [](GroupValue& v, Outputs&) { v.SetAsBoolean(true); }},
    {"GetAsUnsigned2", 2, [](GroupValue& v, Outputs&) { v.GetAsUnsigned2(); }},
    {"SetAsUnsigned2", 2, [](GroupValue& v, Outputs&) { v.SetAsUnsigned2(1); }},
    {"GetAsUnsigned3", 3, [](GroupValue& v, Outputs&) { v.GetAsUnsigned3(); }},
    {"SetAsUnsigned3", 3, [](GroupValue& v, Outputs&) { v.SetAsUnsigned3(1); }},
    {"GetAsUnsigned4", 4, [](GroupValue& v, Outputs&) { v.GetAsUnsigned4(); }},
    {"SetAsUnsigned4", 4, [](GroupValue& v, Outputs&) { v.SetAsUnsigned4(1); }},
    {"GetAsUnsigned5", 5, [](GroupValue& v, Outputs&) { v.GetAsUnsigned5(); }},
    {"SetAsUnsigned5", 5, [](GroupValue& v, Outputs&) { v.SetAsUnsigned5(1); }},
    {"GetAsUnsigned6", 6, [](GroupValue& v, Outputs&) { v.GetAsUnsigned6(); }},
    {"SetAsUnsigned6", 6, [](GroupValue& v, Outputs&) { v.SetAsUnsigned6(1); }},
    {"GetAsChar", 8, [](GroupValue& v, Outputs&) { v.GetAsChar(); }},
    {"SetAsChar", 8, [](GroupValue& v, Outputs&) { v.SetAsChar('a'); }},
    {"GetAsUnsigned8", 8, [](GroupValue& v, Outputs&) { v.GetAsUnsigned8(); }},
    {"SetAsUnsigned8", 8, [](GroupValue& v, Outputs&) { v.SetAsUnsigned8(1); }},
    {"GetAsSigned8", 8, [](GroupValue& v, Outputs&) { v.GetAsSigned8(); }},
    {"SetAsSigned8", 8, [](GroupValue& v, Outputs&) { v.SetAsSigned8(-1); }},
    {"GetAsUnsigned16", 16,
     [](GroupValue& v, Outputs&) { v.GetAsUnsigned16(); }},
    {"SetAsUnsigned16", 16,
     [](GroupValue& v, Outputs&) { v.SetAsUnsigned16(1); }},
    {"GetAsSigned16", 16, [](GroupValue& v, Outputs&) { v.GetAsSigned16(); }},
    {"SetAsSigned16", 16, [](GroupValue& v, Outputs&) { v.SetAsSigned16(-1); }},
    {"GetAsFloat16Int", 16,
     [](GroupValue& v, Outputs&) { v.GetAsFloat16Int(); }},
    {"SetAsFloat16Int", 16,
     [](GroupValue& v, Outputs&) { v.SetAsFloat16Int(0x7FFFFFFF); }},
    {"GetAsFloat16", 16, [](GroupValue& v, Outputs&) { v.GetAsFloat16(); }},
    {"SetAsFloat16", 16, [](GroupValue& v, Outputs&) { v.SetAsFloat16(1.5); }},
    {"GetAsUnsigned24", 24,
     [](GroupValue& v, Outputs&) { v.GetAsUnsigned24(); }},
    {"SetAsUnsigned24", 24,
     [](GroupValue& v, Outputs&) { v.SetAsUnsigned24(1); }},
    {"GetAsTimeOfDay", 24,
     [](GroupValue& v, Outputs& o) {
       v.GetAsTimeOfDay(&o.ints[0], &o.ints[1], &o.ints[2], &o.day);
     }},
    {"SetAsTimeOfDay", 24,
     [](GroupValue& v, Outputs&) {
       v.SetAsTimeOfDay(1, 2, 3, GroupValue::Friday);
     }},
    {"GetAsDate", 24,
     [](GroupValue& v, Outputs& o) {
       v.GetAsDate(&o.ints[0], &o.ints[1], &o.ints[2]);
     }},
    {"SetAsDate", 24,
     [](GroupValue& v, Outputs&) { v.SetAsDate(1, 2, 2003); }},
    {"GetAsUnsigned32", 32,
     [](GroupValue& v, Outputs&) { v.GetAsUnsigned32(); }},
    {"SetAsUnsigned32", 32,
     [](GroupValue& v, Outputs&) { v.SetAsUnsigned32(1); }},
    {"GetAsSigned32", 32, [](GroupValue& v, Outputs&) { v.GetAsSigned32(); }},
    {"SetAsSigned32", 32, [](GroupValue& v, Outputs&) { v.SetAsSigned32(-1); }},
    {"GetAsFloat32", 32, [](GroupValue& v, Outputs&) { v.GetAsFloat32(); }},
    {"SetAsFloat32", 32, [](GroupValue& v, Outputs&) { v.SetAsFloat32(1.5f); }},
    {"GetAsDateTime", 64,
     [](GroupValue& v, Outputs& o) {
       v.GetAsDateTime(&o.ints[0], &o.ints[1], &o.ints[2], &o.ints[3],
                       &o.ints[4], &o.ints[5], &o.day, &o.flags[0],
                       &o.flags[1], &o.flags[2], &o.flags[3], &o.flags[4],
                       &o.flags[5], &o.flags[6], &o.flags[7], &o.flags[8]);
     }},
    {"SetAsDateTime", 64,
     [](GroupValue& v, Outputs&) {
       v.SetAsDateTime(1, 2, 2003, 4, 5, 6, GroupValue::Friday, true, true,
                       true, true, true, true, true, true, true);
     }},
    {"GetAsString14", 112,
     [](GroupValue& v, Outputs&) { (void)v.GetAsString14(); }},
    {"SetAsString14", 112,
     [](GroupValue& v, Outputs&) { v.SetAsString14("text"); }},
};

TEST(SizeRule, AccessorRunsOnlyOnItsOwnSize) {
  static const unsigned int kSizes[] = {1,  2,  3,  4,  5,   6,   7,
                                        8,  16, 24, 32, 40,  64,  112,
                                        120, 0x80000010u, 0xFFFFFFFFu};
  const V bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0x1E};
  for (unsigned int size : kSizes) {
    for (const Accessor& accessor : kAccessors) {
      SCOPED_TRACE(testing::Message() << accessor.name << " on size " << size);
      GroupValue value(BinaryData(bytes), size);
      Outputs outputs;
      if (accessor.own_size == size) {
        EXPECT_NO_THROW(accessor.call(value, outputs));
        EXPECT_EQ(size, value.GetDefinedSize());
      } else {
        EXPECT_THROW_MSG(accessor.call(value, outputs), GroupValueException,
                         "Size mismatch");
        EXPECT_EQ(size, value.GetDefinedSize());
        EXPECT_EQ(bytes, Contents(value.GetRawData()));
        EXPECT_TRUE(outputs.Untouched());
      }
    }
  }
}

TEST(SizeRule, UndefinedSizeAcceptsEveryAccessor) {
  for (const Accessor& accessor : kAccessors) {
    SCOPED_TRACE(accessor.name);
    GroupValue value(Bytes({0x12, 0x34}), 0);
    Outputs outputs;
    EXPECT_NO_THROW(accessor.call(value, outputs));
    // Getters leave the size undefined, setters adopt their own.
    const bool setter = std::strncmp(accessor.name, "Set", 3) == 0;
    EXPECT_EQ(setter ? accessor.own_size : 0u, value.GetDefinedSize());
  }
}

}  // namespace
