// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Addresses, ETS datapoint type names, the rule for linked types, CSV maps
// and the ETS 6 password.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "projects/address_map.h"
#include "projects/csv_map.h"
#include "projects/limits.h"
#include "projects/linked_types.h"
#include "projects/project_password.h"
#include "telegrams/address.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

// Table-driven gtest cases that pin the exact results and error texts of the project readers. Most
// tests walk a table row by row, with SCOPED_TRACE naming the row that fails. For CSV maps the
// path under test runs from text through ReadCsvMap into an AddressMap, whose sorted entries
// Listing turns back into text for comparison. Bad input comes out as a DataError whose whole
// message is compared, so rewording a message means changing it here too. The password test is the
// one that touches outside state: a temporary file and an environment variable.
TEST(GroupAddress, ThreeStylesBothWays) {
  static const struct {
    const char* text;
    std::uint16_t raw;
    // The style is part of the result because one raw address has several spellings. 1/2/3 is 1 *
    // 2048 + 2 * 256 + 3 = 2563 = 0x0A03, and 1/515 is 1 * 2048 + 515, the same number. The rows
    // for 0xFFFF hold the highest value of every part: 31, 7 and 255, or 31 and 2047.
    AddressStyle style;
  } kCases[] = {
      {"1/2/3", 0x0A03, AddressStyle::kThreeLevel},
      {"31/7/255", 0xFFFF, AddressStyle::kThreeLevel},
      {"0/0/0", 0, AddressStyle::kThreeLevel},
      {"1/515", 0x0A03, AddressStyle::kTwoLevel},
      {"31/2047", 0xFFFF, AddressStyle::kTwoLevel},
      {"2563", 0x0A03, AddressStyle::kFree},
      {"65535", 0xFFFF, AddressStyle::kFree},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::uint16_t raw = 0;
    AddressStyle style = AddressStyle::kFree;
    // ASSERT rather than EXPECT: a failed parse ends the test here, before the comparisons below
    // look at raw and style.
    ASSERT_TRUE(ParseGroupAddress(c.text, &raw, &style));
    EXPECT_EQ(raw, c.raw);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(FormatGroupAddress(c.raw, c.style), c.text);
  }
  // Each number is one past its range (32, 8, 256, 2048, 65536), or the shape is wrong: nothing at
  // all, too many parts, an empty part, letters, a sign or a trailing blank. A parser built on
  // strtol would let the signs through.
  for (const char* bad : {"", "1/2/3/4", "32/0/0", "1/8/0", "1/2/256", "1/2048",
                          "65536", "1//3", "a/b/c", "-1", "1/2/3 ", "+1"}) {
    SCOPED_TRACE(bad);
    std::uint16_t raw;
    AddressStyle style;
    EXPECT_FALSE(ParseGroupAddress(bad, &raw, &style));
  }
  // An individual address splits its 16 bits as 4, 4 and 8, unlike a group address: 0x1104 is 1, 1
  // and 0x04.
  EXPECT_EQ(FormatIndividualAddress(0x1104), "1.1.4");
  EXPECT_EQ(FormatIndividualAddress(0xFFFF), "15.15.255");
}

TEST(DptIdFromEts, Forms) {
  static const struct {
    const char* ets;
    // The subtype is padded to three digits, so DPST-9-1 gives 9.001, while a four-digit one stays
    // as it is. Of a list only the first type counts. The empty string stands for no usable type,
    // whether the input is empty, malformed or already in dotted form, so callers get no error
    // from this function.
    const char* id;
  } kCases[] = {
      {"DPST-9-1", "9.001"},
      {"DPST-1-1 DPST-1-2", "1.001"},
      {"DPT-9", "9"},
      {"  DPST-232-600", "232.600"},
      {"DPST-20-102", "20.102"},
      {"", ""},
      {"DPST-9", ""},
      {"DPST-9-1000", "9.1000"},
      {"DPT-x", ""},
      {"9.001", ""},
      // Subtypes of the 1000s range, read as the catalogue reads them.
      {"DPST-20-1000", "20.1000"},
      {"DPST-21-1010 DPST-21-1", "21.1010"},
      {"DPST-9-0011", ""},
      {"DPST-9-10000", ""},
      // Main numbers beyond any type, as 99999.001 is refused.
      {"DPST-99999-1", ""},
      {"DPT-99999", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ets);
    EXPECT_EQ(DptIdFromEts(c.ets), c.id);
  }
}

TEST(LinkedTypes, Rule) {
  // The objects below cover each source of a type in order of precedence: the instance, then the
  // reference, then the object itself, and the size only where none of these gives a type. This
  // one has nothing set and must leave the result of others untouched.
  LinkedObject none;
  LinkedObject switch_instance;
  switch_instance.instance_dpt = "DPST-1-1";
  switch_instance.ref_dpt = "DPST-1-8";  // the instance's type wins
  LinkedObject alarm_ref;
  alarm_ref.ref_dpt = "DPST-1-5";
  alarm_ref.object_dpt = "DPST-9-1";  // the ref's type wins
  LinkedObject temperature_object;
  temperature_object.object_dpt = "DPST-9-1";
  LinkedObject one_bit;
  one_bit.object_size = "1 Bit";
  LinkedObject four_bit;
  // Sizes name a main type only where the rule has one for them: 1 Bit gives 1 and 4 Bit gives 3.
  // The 2 Bytes object below gives nothing, so alone it yields an empty result and beside 9.001 it
  // does not disturb it.
  four_bit.object_size = "4 Bit";
  LinkedObject two_bytes;
  two_bytes.object_size = "2 Bytes";
  LinkedObject list;
  // Two types on one object are treated like two objects that disagree on the subtype: 1.001 and
  // 1.002 leave only the main type 1.
  list.object_dpt = "DPST-1-1 DPST-1-2";

  static const struct {
    std::vector<const LinkedObject*> objects;
    // Equal types stay whole, equal main types with different subtypes shrink to the main type,
    // and different main types give an empty result. A result never grows back: 1.001, 1.005 and
    // 1.001 again is still 1.
    const char* result;
  } kCases[] = {
      {{}, ""},
      {{&none}, ""},
      {{&two_bytes}, ""},
      {{&switch_instance}, "1.001"},
      {{&switch_instance, &switch_instance}, "1.001"},
      {{&alarm_ref}, "1.005"},
      {{&switch_instance, &alarm_ref}, "1"},
      {{&switch_instance, &one_bit}, "1"},
      {{&one_bit}, "1"},
      {{&four_bit}, "3"},
      {{&list}, "1"},
      {{&switch_instance, &temperature_object}, ""},
      {{&temperature_object, &two_bytes}, "9.001"},
      {{&list, &switch_instance}, "1"},
      {{&switch_instance, &alarm_ref, &switch_instance}, "1"},
      {{&alarm_ref, &switch_instance, &one_bit, &temperature_object}, ""},
      {{&list, &temperature_object}, ""},
      {{&one_bit, &four_bit}, ""},
  };
  int row = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(row++);
    LinkedTypes linked;
    for (const LinkedObject* o : c.objects) linked.Add(*o);
    EXPECT_EQ(linked.Result(), c.result);
    // The same when the objects are collected apart, at each split, and
    // merged: what a project does with an object linked to many addresses.
    for (std::size_t split = 0; split <= c.objects.size(); ++split) {
      SCOPED_TRACE(split);
      LinkedTypes front, back;
      for (std::size_t i = 0; i < c.objects.size(); ++i) {
        (i < split ? front : back).Add(*c.objects[i]);
      }
      // Splits 0 and size() merge with one side empty, so merging must leave the other side's
      // result alone. The splits between check that a conflict inside one half, or only across the
      // halves, survives the merge.
      front.Merge(back);
      EXPECT_EQ(front.Result(), c.result);
    }
  }
}

// Entries are printed in the order the map gives them and in the map's own style, so a comparison
// also checks the sorting and the style that the reader chose.
std::string Listing(const AddressMap& map) {
  std::string text;
  for (const GroupAddressEntry& e : map.Entries()) {
    text += FormatGroupAddress(e.raw, map.style) + "|" + e.dpt + "|" + e.name +
            "\n";
  }
  return text;
}

TEST(AddressMap, AddAllSortsOnceAndTheLastCounts) {
  AddressMap map;
  map.Add({5, "1.001", DptSource::kMap, "old five"});
  map.Add({9, "", DptSource::kNone, "nine"});
  // Address 5 is already in the map and 7 comes twice in the batch. Both must end as one entry
  // holding the later data, which needs a sort that keeps equal addresses in the order they were
  // given.
  map.AddAll({{7, "", DptSource::kNone, "seven"},
              {5, "9.001", DptSource::kMap, "new five"},
              {0xFFFF, "", DptSource::kNone, "last"},
              {1, "", DptSource::kNone, "one"},
              {7, "", DptSource::kNone, "seven again"},
              {0, "", DptSource::kNone, "first"}});
  const char* listing =
      "0/0/0||first\n0/0/1||one\n0/0/5|9.001|new five\n0/0/7||seven again\n"
      "0/0/9||nine\n31/7/255||last\n";
  EXPECT_EQ(Listing(map), listing);
  // An empty batch must leave the entries as they are.
  map.AddAll({});
  EXPECT_EQ(Listing(map), listing);
  ASSERT_NE(map.Find(7), nullptr);
  EXPECT_EQ(map.Find(7)->name, "seven again");
  EXPECT_EQ(map.Find(8), nullptr);
  // Into an empty map, in descending order.
  AddressMap descending;
  std::vector<GroupAddressEntry> entries;
  // The counter is a signed int because the loop ends when it falls below 0; an unsigned one would
  // wrap round and never stop.
  for (int raw = 2; raw >= 0; --raw) {
    entries.push_back(
        {static_cast<std::uint16_t>(raw), "", DptSource::kNone, "n"});
  }
  descending.AddAll(std::move(entries));
  EXPECT_EQ(Listing(descending), "0/0/0||n\n0/0/1||n\n0/0/2||n\n");
}

TEST(CsvMap, PlainAndEtsExports) {
  static const struct {
    const char* csv;
    // Without a header the columns are address, type and name; with one, the header decides, as in
    // the row where Name stands before DatapointType. Types come out in one notation: 1.1 as
    // 1.001, 022.1010 as 22.1010. The first column of each listing line shows the style taken from
    // the map, so 2563 stays 2563 and 1/515 stays 1/515.
    const char* listing;
  } kCases[] = {
      {"1/2/5,9.001,Living room\n1/2/4,1.1\n# comment\n\n1/2/3,9,\"a, b\"\n",
       "1/2/3|9|a, b\n1/2/4|1.001|\n1/2/5|9.001|Living room\n"},
      {"2563,DPST-5-1,x\r\n", "2563|5.001|x\n"},
      {"1/515,,untyped\n", "1/515||untyped\n"},
      // Subtypes of the 1000s range, in either notation.
      {"1/2/3,20.1000,x\n1/2/4,DPST-21-1010\n1/2/5,022.1010,y\n",
       "1/2/3|20.1000|x\n1/2/4|21.1010|\n1/2/5|22.1010|y\n"},
      // ETS: header names the columns, ranges have no address, BOM, ';'.
      {"\xEF\xBB\xBF\"Group name\";\"Address\";\"Central\";\"Unfiltered\";"
       "\"Description\";\"DatapointType\";\"Security\"\n"
       "\"Lights\";\"1/-/-\";\"\";\"\";\"\";\"\";\"Auto\"\n"
       "\"Kitchen\";\"1/2/-\";\"\";\"\";\"\";\"\";\"Auto\"\n"
       "\"Ceiling "
       "\"\"main\"\"\";\"1/2/3\";\"\";\"\";\"\";\"DPST-1-1\";\"Auto\"\n",
       "1/2/3|1.001|Ceiling \"main\"\n"},
      {"Address\tName\tDatapointType\n0/0/1\tA\tDPT-9\n", "0/0/1|9|A\n"},
      // ETS "3/1": the name in the column of the address's level.
      // The separator is the one that gives the first line a header or an
      // address, whatever else the line holds.
      {"1/2/3,9.001,Kitchen; main\n1/2/4,1.001,a;b\tc\n",
       "1/2/3|9.001|Kitchen; main\n1/2/4|1.001|a;b\tc\n"},
      {"1/2/3;9.001;a,b\n", "1/2/3|9.001|a,b\n"},
      {"1/2/3\t9.001\ta;b,c\n", "1/2/3|9.001|a;b,c\n"},
      {"\"Address\",\"Name\"\n\"1/2/3\",\"x; y\"\n", "1/2/3||x; y\n"},
      // Quoted fields over line breaks (LF kept, CR LF as LF).
      {"1/2/3,9.001,\"two\nlines\"\n1/2/4,1.001,\"x\r\ny\"\r\n",
       "1/2/3|9.001|two\nlines\n1/2/4|1.001|x\ny\n"},
      // Lines ended by CR alone, or mixed.
      {"1/2/3,9.001,a\r1/2/4,1.001,b\r", "1/2/3|9.001|a\n1/2/4|1.001|b\n"},
      {"1/2/3,,a\r\n1/2/4,,b\n1/2/5,,c", "1/2/3||a\n1/2/4||b\n1/2/5||c\n"},
      // Ranges of two levels; an address again replaces what it had.
      {"Address;Name\n1/-;Range\n1/2;x\n1/2;y\n", "1/2||y\n"},
      {"1/2/5,,c\n1/2/4,,b\n1/2/5,,c2\n", "1/2/4||b\n1/2/5||c2\n"},
      {"\"Main\",\"Middle\",\"Sub\",\"Address\",\"Central\",\"Unfiltered\","
       "\"Description\",\"DatapointType\",\"Security\"\n"
       "\"Lights\",\"\",\"\",\"1/-/-\",\"\",\"\",\"\",\"\",\"Auto\"\n"
       "\"\",\"Kitchen\",\"\",\"1/2/-\",\"\",\"\",\"\",\"\",\"Auto\"\n"
       "\"\",\"\",\"Ceiling\",\"1/2/3\",\"\",\"\",\"\",\"DPST-1-1\",\"Auto\"\n",
       "1/2/3|1.001|Ceiling\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.csv);
    std::istringstream in(c.csv);
    EXPECT_EQ(Listing(ReadCsvMap(in, "map.csv")), c.listing);
  }
}

TEST(CsvMap, BadLinesNameLineAndCause) {
  static const struct {
    const char* csv;
    // Text from the map is quoted in messages with control bytes escaped: the ESC byte in one row
    // must appear as the four characters \x1B, so that a message cannot drive the terminal.
    const char* message;
  } kCases[] = {
      {"1/2/3,9.001\n1/2/x,9.001\n",
       "map.csv line 2: '1/2/x' is not a group address"},
      {"1/2/3,nine\n", "map.csv line 1: 'nine' is not a datapoint type"},
      {"1/2/3,9.0011\n", "map.csv line 1: '9.0011' is not a datapoint type"},
      {"1/2/3,DPST-9-0011\n",
       "map.csv line 1: 'DPST-9-0011' is not a datapoint type"},
      {"1/2/3,9.001,\"open\n", "map.csv line 1: unterminated quote"},
      {"1/2/3\x1b[2J,9\n",
       "map.csv line 1: '1/2/3\\x1B[2J' is not a group address"},
      // Only what ETS writes for a range is one: 1/-/-, 1/2/-, 1/-.
      {"-1,9.001\n", "map.csv line 1: '-1' is not a group address"},
      {"1/2/3,9\n1/-2/3,9\n",
       "map.csv line 2: '1/-2/3' is not a group address"},
      {"1/-/3,9\n", "map.csv line 1: '1/-/3' is not a group address"},
      {"-/-/-,9\n", "map.csv line 1: '-/-/-' is not a group address"},
      {"1/2/3,DPST-99999-1\n",
       "map.csv line 1: 'DPST-99999-1' is not a datapoint type"},
      {"1/2/3,99999.001\n",
       "map.csv line 1: '99999.001' is not a datapoint type"},
      // Lines are counted as written, a record naming its first.
      {"1/2/3,9.001,\"a\nb\"\n1/2/x,9\n",
       "map.csv line 3: '1/2/x' is not a group address"},
      {"1/2/3,9\r1/2/x,9\r", "map.csv line 2: '1/2/x' is not a group address"},
      {"1/2/3,9\n1/2/4,9,\"open\nand on\n",
       "map.csv line 2: unterminated quote"},
      {"\xFF\xFE"
       "1\0/\0",
       "map.csv is UTF-16 text; export the map as UTF-8"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.csv);
    // A stream made from a C string ends at the first NUL. For the UTF-16 row it therefore holds
    // only the two mark bytes and '1', which shows that the byte-order mark alone is enough for
    // the refusal.
    std::istringstream in(c.csv);
    try {
      ReadCsvMap(in, "map.csv");
      // This records a failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(CsvMap, LimitsAreNamedWhenPassed) {
  const std::string record = "1/2/3,9.001,";
  // Sized so that record + full is exactly the limit: the prefix takes 12 bytes and full the other
  // 65524 of 65536.
  const std::string full(kMaxMapRecordBytes - record.size(), 'n');
  static const char kLong[] =
      "map.csv line 1: a record of more than 64 KiB, the most a map's line may "
      "hold";
  static const char kLines[] =
      "map.csv: more than 1048576 lines, the most a map may have";
  // In the quoted row that is read, 12 bytes of prefix, a quote, 65521 letters, one line feed and
  // the closing quote make 65536; counting the CR as well would pass the limit by one. The line
  // limit is met exactly by kMaxMapLines - 1 empty lines and one record, and passed by one more
  // line, whether lines end in LF or CR.
  const struct {
    std::string csv;
    const char* message;  // null: read
  } kCases[] = {
      {record + full + "\n", nullptr},
      {record + full + "n\n", kLong},
      {record + "\"" + full.substr(3) + "\r\n\"\n",
       nullptr},  // CR LF read as LF
      {record + "\"" + full + "\n\"\n", kLong},
      {std::string(kMaxMapLines - 1, '\n') + "1/2/3,9.001\n", nullptr},
      {std::string(kMaxMapLines, '\n') + "1/2/3,9.001\n", kLines},
      {std::string(kMaxMapLines, '\r') + "\r", kLines},
  };
  int row = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(row++);
    std::istringstream in(c.csv);
    if (c.message == nullptr) {
      // Blank lines count towards the limit but add no entry, so one address remains.
      EXPECT_EQ(ReadCsvMap(in, "map.csv").Entries().size(), 1u);
      continue;
    }
    try {
      ReadCsvMap(in, "map.csv");
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// An address given twice: the later line counts, and a warning names both
// lines; past kMaxMapWarnings one more warning counts the rest. Addresses
// in other styles are the same address.
TEST(CsvMap, AddressGivenTwiceIsAWarning) {
  static const struct {
    std::string csv;
    // The warning spells the address as the later line does, while the listing keeps the style of
    // the first. A third occurrence names the second one's line, not the first's. The later line
    // replaces the whole entry: an empty type there removes 9.001 rather than inheriting it.
    std::vector<std::string> warnings;
    const char* listing;
  } kCases[] = {
      {"1/2/3,9.001,a\n1/2/4,1.001\n", {}, "1/2/3 9.001 a\n1/2/4 1.001 \n"},
      {"# a map\n1/2/3,9.001,a\n\n1/515,1.001,b\n",
       {"m.csv line 4: 1/515 is given on line 2 too (the later counts)"},
       "1/2/3 1.001 b\n"},
      {"Address;DatapointType;Name\n1/2/3;DPST-9-1;a\n1/2/3;;b\n1/2/3;;c\n",
       {"m.csv line 3: 1/2/3 is given on line 2 too (the later counts)",
        "m.csv line 4: 1/2/3 is given on line 3 too (the later counts)"},
       "1/2/3  c\n"},
  };
  for (const auto& c : kCases) {
    std::istringstream in(c.csv);
    std::vector<std::string> warnings;
    const AddressMap map = ReadCsvMap(in, "m.csv", &warnings);
    EXPECT_EQ(warnings, c.warnings) << c.csv;
    std::string listing;
    for (const GroupAddressEntry& e : map.Entries()) {
      listing += FormatGroupAddress(e.raw, map.style) + " " + e.dpt + " " +
                 e.name + "\n";
    }
    EXPECT_EQ(listing, c.listing) << c.csv;
  }
  std::string many;
  // The first line repeats nothing, so kMaxMapWarnings + 6 lines give kMaxMapWarnings + 5 repeats:
  // the limit's worth are named singly and the last 5 fall into the closing summary.
  for (unsigned long i = 0; i < kMaxMapWarnings + 6; ++i)
    many += "1/2/3,1.001\n";
  std::istringstream in(many);
  std::vector<std::string> warnings;
  ReadCsvMap(in, "m.csv", &warnings);
  ASSERT_EQ(warnings.size(), kMaxMapWarnings + 1);
  EXPECT_EQ(warnings.back(),
            "m.csv: 5 more lines give an address given before");
}

// An ETS project given as a map is refused, saying what it is.
TEST(CsvMap, ProjectIsNoMap) {
  // The length is given because the bytes contain NULs, which would otherwise end the string after
  // the fifth byte. PK, 3, 4 is the signature that opens a ZIP archive.
  std::istringstream in(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10));
  try {
    ReadCsvMap(in, "house.knxproj");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "house.knxproj: this is an ETS project: use --project");
  }
}

// The password file's first line, or the environment's password, at most
// kMaxPasswordBytes; what is refused is not shown.
TEST(ProjectPassword, FirstLineWithinTheLimit) {
  // The process id keeps test processes running at the same time from writing each other's file.
  const std::string path = ::testing::TempDir() + "morvane_password_test_" +
                           std::to_string(getpid()) + ".txt";
  const std::string most(kMaxPasswordBytes, 'p');
  const struct {
    std::string file;
    // Some rows point into most, which must therefore outlive the table and stay unchanged. The
    // line end is not counted, so most followed by CR LF is still accepted, and an empty first
    // line is an empty password, not a missing one.
    const char* password;  // null: refused
  } kCases[] = {
      {"secret\n", "secret"},
      {"secret\r\nsecond line\n", "secret"},
      {"secret", "secret"},
      {"\n", ""},
      {most + "\n", most.c_str()},
      {most + "\r\n", most.c_str()},
      {most + "p\n", nullptr},
      {most + "pp", nullptr},
      {most + std::string(1 << 20, 'p'), nullptr},
  };
  int row = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(row++);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read below. Opening it also empties what the previous row left.
    std::ofstream(path, std::ios::binary) << c.file;
    if (c.password != nullptr) {
      EXPECT_EQ(ProjectPassword(path), std::optional<std::string>(c.password));
      continue;
    }
    try {
      ProjectPassword(path);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()),
                "the password in " + path +
                    " is longer than 1 KiB, the most accepted");
    }
  }
  std::remove(path.c_str());
  // From here on the path is empty, which makes ProjectPassword look at the environment instead.
  ASSERT_EQ(setenv(kPasswordVariable, most.c_str(), 1), 0);
  EXPECT_EQ(ProjectPassword(""), std::optional<std::string>(most));
  ASSERT_EQ(setenv(kPasswordVariable, (most + "p").c_str(), 1), 0);
  try {
    ProjectPassword("");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the password in MORVANE_PROJECT_PASSWORD is longer than 1 KiB, "
              "the most accepted");
  }
  // The variable belongs to the whole process, so it is removed before later tests run. With
  // neither source the result is nullopt, unlike the empty password above.
  unsetenv(kPasswordVariable);
  EXPECT_EQ(ProjectPassword(""), std::nullopt);
}

// Pinned against an independent PBKDF2 (Python's hashlib).
TEST(ProjectPassword, Ets6Derivation) {
  EXPECT_EQ(Ets6ArchivePassword("test"),
            "2+IIP7ErCPPKxFjJXc59GFx2+w/1VTLHjJ2duc04CYQ=");
  // These characters take two, three and four bytes in UTF-8, the last lying beyond the 16-bit
  // range, so the conversion of the password is checked as well as the derivation.
  EXPECT_EQ(Ets6ArchivePassword("Grüße€😀"),
            "eMCuh2HVsmGA2yKVD5uJIm9grj+Wne7lY82cwfOgcBE=");
  // The byte 0xFF occurs nowhere in valid UTF-8, so such a password is refused instead of being
  // turned into a wrong key.
  EXPECT_THROW(Ets6ArchivePassword("\xff"), DataError);
}

}  // namespace
}  // namespace morvane_value
