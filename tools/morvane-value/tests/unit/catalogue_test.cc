// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The catalogue: the datapoint types users ask for are there, ids are
// parsed strictly, and every row is consistent with its format.

#include "catalogue/catalogue.h"

#include <cstdio>
#include <string>

#include "formats/format.h"
#include "gtest/gtest.h"

namespace morvane_value {
namespace {

// "12.100-12.102" or one id.
void ExpectRange(const std::string& item) {
  const std::size_t dash = item.find('-');
  if (dash == std::string::npos) {
    EXPECT_NE(FindDatapointType(item), nullptr) << item;
    return;
  }
  const std::size_t dot = item.find('.');
  const std::string main = item.substr(0, dot);
  const int first = std::stoi(item.substr(dot + 1, dash - dot - 1));
  const int last = std::stoi(item.substr(item.find('.', dash) + 1));
  for (int sub = first; sub <= last; ++sub) {
    char id[16];
    std::snprintf(id, sizeof id, "%s.%03d", main.c_str(), sub);
    EXPECT_NE(FindDatapointType(id), nullptr) << id;
  }
}

TEST(CatalogueTest, HasTheWidelyKnownTypes) {
  // Known to three or more of the open KNX libraries.
  for (const char* item :
       {"1.100",         "2.001-2.012",   "6.020",   "7.003",
        "7.004",         "7.600",         "8.003",   "8.004",
        "8.010",         "12.100-12.102", "12.1200", "12.1201",
        "13.002",        "13.016",        "13.1200", "13.1201",
        "14.1200",       "15.000",        "17.001",  "18.001",
        "20.102-20.111", "21.001",        "28.001",  "29.010-29.012",
        "232.600",       "235.001",       "242.600", "249.600",
        "251.600"}) {
    ExpectRange(item);
  }
  // Known to two of them.
  for (const char* item :
       {"1.1200",  "1.1201",        "5.100",         "14.080",
        "14.1201", "20.001-20.008", "20.011-20.014", "20.017",
        "20.020",  "20.100",        "20.101",        "20.112",
        "20.113",  "20.120-20.122", "20.600-20.610", "20.801-20.804",
        "20.1000", "20.1001",       "20.1002",       "20.1003",
        "21.002",  "22.101",        "237.600",       "250.600",
        "252.600", "254.600",       "243.600",       "253.600"}) {
    ExpectRange(item);
  }
}

TEST(CatalogueTest, HasTheOtherTypesTheOpenLibrariesKnow) {
  // The rest of the real ids the open KNX libraries know, laid out as the
  // KNX datapoint-type document (275.100: application note 188) has them.
  for (const char* item :
       {"20.021",          "20.022",          "20.611",
        "20.1004",         "20.1005",         "20.1200",
        "20.1202-20.1209", "21.100-21.106",   "21.601",
        "21.1000-21.1002", "21.1200",         "21.1201",
        "22.100",          "22.1000",         "25.1000",
        "27.001",          "30.1010",         "31.101",
        "200.100",         "200.101",         "201.100",
        "201.102",         "201.104",         "201.105",
        "201.107-201.109", "202.001",         "202.002",
        "203.002-203.007", "203.011-203.015", "203.017",
        "203.100-203.102", "203.104",         "204.001",
        "205.002-205.007", "205.017",         "205.100-205.102",
        "206.100",         "206.102",         "206.104",
        "206.105",         "207.100-207.102", "207.104",
        "207.105",         "207.600",         "209.100-209.103",
        "210.100",         "211.100",         "212.100",
        "212.101",         "213.100-213.102", "214.100",
        "214.101",         "215.100",         "215.101",
        "216.100",         "218.001",         "218.002",
        "219.001",         "220.100",         "222.100",
        "222.101",         "223.100",         "224.100",
        "225.001-225.003", "229.001",         "230.1000",
        "231.001",         "234.001",         "234.002",
        "236.001",         "238.001",         "239.001",
        "240.800",         "241.800",         "275.100"}) {
    ExpectRange(item);
  }
}

TEST(CatalogueTest, IdsAreParsedStrictly) {
  static const struct {
    const char* id;
    const char* found;  // null: refused
  } kCases[] = {
      {"9.001", "9.001"},
      {"9.1", "9.001"},
      {"9.01", "9.001"},
      {"9", "9"},
      {"20.1000", "20.1000"},
      {"1.1200", "1.1200"},
      {"9.0011", nullptr},
      {"9.0001", nullptr},
      {"9.", nullptr},
      {".001", nullptr},
      {"9.001 ", nullptr},
      {"+9.001", nullptr},
      {"9.-1", nullptr},
      {"0009.001", nullptr},
      {"9.999", nullptr},
      {"", nullptr},
      {"9.001.1", nullptr},
      {"9,001", nullptr},
      // ETS's names are read in projects and maps, not here.
      {"DPST-9-1", nullptr},
      {"DPT-9", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    const DatapointType* type = FindDatapointType(c.id);
    if (c.found == nullptr) {
      EXPECT_EQ(type, nullptr);
    } else {
      ASSERT_NE(type, nullptr);
      EXPECT_STREQ(c.found, type->id);
    }
  }
}

TEST(CatalogueTest, RowsAreConsistent) {
  for (int f = 0; f < static_cast<int>(Format::kCount); ++f) {
    EXPECT_EQ(static_cast<Format>(f), FormatOf(static_cast<Format>(f)).format)
        << "format table row " << f;
  }
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    SCOPED_TRACE(t->id);
    EXPECT_EQ(FindDatapointType(t->id), t) << "duplicate or unparsable id";
    EXPECT_LE(t->min, t->max);
    EXPECT_NE(t->scale.den, 0);
    EXPECT_NE(*t->name, '\0');
    // A name is taken back from text, the words of a field's value joined
    // by single blanks, the value ending where NAME= begins.
    for (const EnumName& n : t->names) {
      const std::string name = n.name;
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(name.find('='), std::string::npos) << name;
      EXPECT_EQ(name.find("  "), std::string::npos) << name;
      EXPECT_NE(name.front(), ' ') << name;
      EXPECT_NE(name.back(), ' ') << name;
    }
    // Field names are single words.
    for (std::size_t i = 0; i < t->fields.count; ++i) {
      const std::string field = t->fields.items[i];
      EXPECT_FALSE(field.empty());
      EXPECT_EQ(field.find_first_of(" =,"), std::string::npos) << field;
    }
    // Text names a state by its name alone, so no two may be equal.
    for (const EnumName& a : t->names) {
      for (const EnumName& b : t->names) {
        if (&a != &b) {
          EXPECT_STRNE(a.name, b.name);
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvane_value
