// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Recordings read record by record, and telegrams written as log lines.

#include "telegrams/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "records/telegram_output.h"
#include "telegrams/frame.h"
#include "text/errors.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

// Every record as "number|time|bytes-or-error".
std::string ReadAll(const std::string& text) {
  std::istringstream in(text);
  RecordingReader reader(in);
  RawRecord record;
  std::string out;
  while (reader.Next(&record)) {
    out += std::to_string(record.number) + "|" + record.time + "|";
    out += record.error.empty() ? std::to_string(record.bytes.size())
                                : record.error;
    out += record.cemi ? " cemi\n" : "\n";
  }
  return out;
}

TEST(Recording, KnxdTextAndHexLines) {
  EXPECT_EQ(
      ReadAll("L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data low from 0.0.4\n"
              "2026-12-23 12:10:45.027\n"
              "12:10:46.028 L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data ...\n"
              "\n# note\r\n"
              "2900BCE01118092F010081\r\n"
              "L_Busmon: :L_Data\n"),
      "1||9\n3|2026-12-23T12:10:46.028+00:00|9\n6||11\n7||empty payload\n");
}

// The longest frame there is (an L_Busmon.ind with 255 bytes of additional
// information around an extended TP1 frame of a 256-byte APDU) read from
// every line form that holds frames, each form also with a byte more; and a
// telegram of groupsocketlisten with the most bytes a write carries.
TEST(Recording, LongestFrames) {
  std::vector<unsigned char> frame = {0x2B, 0xFF};
  frame.insert(frame.end(), 255, 0x01);
  const std::vector<unsigned char> tp1 = {0x3C, 0xE0, 0x11, 0x01, 0x0A,
                                          0x05, 0xFF, 0x00, 0x80};
  frame.insert(frame.end(), tp1.begin(), tp1.end());
  frame.insert(frame.end(), 254, 0x5A);
  unsigned char check = 0;
  for (std::size_t i = 257; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(static_cast<unsigned char>(~check));
  ASSERT_EQ(frame.size(), kMaxFrameBytes);
  std::string hex;
  AppendHex(frame.data(), frame.size(), &hex);
  std::string packed = hex;
  packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
  const std::string kTooMany =
      "522 bytes of hex are more than any cEMI or TP1 frame holds (521 bytes)";
  for (const std::string& line :
       {packed, hex, "L_Busmon: " + hex + " :L_Data low from 1.1.1"}) {
    RawRecord record;
    std::istringstream in(line + "\n");
    RecordingReader reader(in);
    ASSERT_TRUE(reader.Next(&record));
    Frame parsed;
    std::string error;
    ASSERT_TRUE(RecordingReader::ParseRecord(record, &parsed, &error)) << error;
    EXPECT_EQ(parsed.telegram.data.size(), 254u);
    EXPECT_EQ(parsed.telegram.data[253], 0x5A);
  }
  for (const std::string& line :
       {packed + "00", hex + " 00", "L_Busmon: " + hex + " 00 :L_Data"}) {
    EXPECT_EQ(ReadAll("CC\n" + line + "\n"), "1||1\n2||" + kTooMany + "\n");
  }
  // The APDU of a write: the TPCI, the APCI and 254 bytes.
  const std::string value = hex.substr(3 * 266, 3 * 254 - 1);
  EXPECT_EQ(ReadAll("Write from 1.1.1 to 1/2/3: " + value + "\n"), "1||0\n");
  EXPECT_EQ(ReadAll("Write from 1.1.1 to 1/2/3: " + value + " 5A\n"),
            "1||255 bytes are more than a group telegram holds (254 bytes)\n");
}

// A knxd line's hex is what stands before the next ':' after the mark,
// blanks around it trimmed, whatever its form: the same bytes (or message)
// as the payload of that text alone, whether the hex is read straight
// from the line or cut out first.
TEST(Recording, KnxdHexIsWhatStandsBeforeTheColon) {
  static const char* const kHex[] = {
      " BC 00 04 0A 04 E1 00 81 29 :L_Data low from 0.0.4",
      "BC 00 04 0A 04 E1 00 81 29:L_Data",
      " BC0004 0A04E1 008129 :L_Data",
      "  BC 00\t04 0A 04 E1 00 81 29   :L_Data",
      " BC 00 04  0A 04 E1 00 81 29 :L_Data",
      " BC:00:04 :L_Data",
      " BC 00 04 0A 04 E1 00 81 29",
      " BC 00 04 0A 04 E1 00 81 29 ",
      " BC 00 04 0A zz :L_Data",
      " BC 00 0 :L_Data",
      " 0xBC 00 :L_Data",
      " BC 00 04 xx",
      " BC 00 04 :",
      " :",
      "",
  };
  for (const char* hex : kHex) {
    SCOPED_TRACE(hex);
    const std::string_view text(hex);
    std::string expected;
    try {
      std::vector<unsigned char> bytes;
      std::string_view before = text.substr(0, text.find(':'));
      while (!before.empty() && (before[0] == ' ' || before[0] == '\t')) {
        before.remove_prefix(1);
      }
      ParseHexPayload(before, &bytes);
      AppendHex(bytes.data(), bytes.size(), &expected);
    } catch (const DataError& e) {
      expected = e.what();
    }
    std::istringstream in(std::string("L_Busmon:") + hex + "\n");
    RecordingReader reader(in);
    RawRecord record;
    ASSERT_TRUE(reader.Next(&record));
    std::string got = record.error;
    if (got.empty()) AppendHex(record.bytes.data(), record.bytes.size(), &got);
    EXPECT_EQ(got, expected);
  }
}

// The *time monitors' times of day fall on the recording's date, the next
// day once they run back; without a date line they stand as they are.
TEST(Recording, KnxdTimesOnTheirDay) {
  EXPECT_EQ(
      ReadAll("2026-12-31 23:59:58.000\n"
              "23:59:59.500 L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data\n"
              "00:00:00.250 L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data\n"),
      "2|2026-12-31T23:59:59.500+00:00|9\n"
      "3|2027-01-01T00:00:00.250+00:00|9\n");
  EXPECT_EQ(
      ReadAll("12:10:46.028 L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data\n"),
      "1|12:10:46.028|9\n");
}

// Memory stays bounded whatever the input: a line over the buffer is one
// bad record, and the lines around it still count.
TEST(Recording, OverlongLine) {
  EXPECT_EQ(
      ReadAll("CC\n" + std::string(200000, 'A') + "\nCC\n" +
              std::string(70000, 'B')),
      "1||1\n2||line longer than 64 KiB\n3||1\n4||line longer than 64 KiB\n");
  // At the limit, with and without a newline, and over it by a multiple of
  // the limit at the end of the recording, where nothing is left after it.
  const std::string kOver = "line longer than 64 KiB";
  // Under it, well-formed hex, but more than any frame.
  const std::string kTooMany =
      "32767 bytes of hex are more than any cEMI or TP1 frame holds (521 "
      "bytes)";
  static const struct {
    std::size_t length;
    const char* after;
    std::string records;
  } kCases[] = {
      {65534, "\nCC", "1||" + kTooMany + "\n2||1\n"},
      {65534, "", "1||" + kTooMany + "\n"},
      {65536, "\nCC", "1||" + kOver + "\n2||1\n"},
      {65536, "", "1||" + kOver + "\n"},
      {65536, "\n", "1||" + kOver + "\n"},
      {3 * 65536, "", "1||" + kOver + "\n"},
      {3 * 65536 + 1, "", "1||" + kOver + "\n"},
      {65536 + 4096, "\n", "1||" + kOver + "\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadAll(std::string(c.length, 'C') + c.after), c.records)
        << c.length << " bytes";
  }
  // 192 KiB of NUL bytes and no newline: one bad record, not none.
  EXPECT_EQ(ReadAll(std::string(3 * 65536, '\0')), "1||" + kOver + "\n");
}

// A descriptor read straight gives what the stream gives: a file read in
// large blocks, and a pipe whose writer sends a line at a time.
TEST(Recording, DescriptorAsTheStream) {
  std::string text = "\xEF\xBB\xBF\n\n";
  for (int i = 0; i < 30000; ++i) {
    text += i % 3 == 0 ? "L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data\n"
                       : "2900BCE01118092F010081\r\n";
    if (i == 20000) text += std::string(70000, 'A') + "\n# note\n";
  }
  text += std::string(3 * 65536, '\0');
  const std::string expected = ReadAll(text);
  ASSERT_NE(expected.find("line longer than 64 KiB"), std::string::npos);

  const auto read_fd = [](int fd) {
    RecordingReader reader(fd);
    RawRecord record;
    std::string out;
    while (reader.Next(&record)) {
      out += std::to_string(record.number) + "|" + record.time + "|";
      out += record.error.empty() ? std::to_string(record.bytes.size())
                                  : record.error;
      out += record.cemi ? " cemi\n" : "\n";
    }
    return out;
  };
  char path[] = "/tmp/morvane-recording-XXXXXX";
  const int file = ::mkstemp(path);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  ASSERT_EQ(::lseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(read_fd(file), expected);
  ::close(file);
  ::unlink(path);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([&] {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end =
          std::min(text.find('\n', at), text.size() - 1) + 1;
      const ssize_t n = ::write(ends[1], text.data() + at, end - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(ends[1]);
  });
  EXPECT_EQ(read_fd(ends[0]), expected);
  writer.join();
  ::close(ends[0]);
}

// Blanks and a byte-order mark before the first character are skipped to
// tell the formats apart; the lines among them still count.
TEST(Recording, StartOfTheRecording) {
  static const struct {
    const char* text;
    const char* records;
  } kCases[] = {
    {"", ""},
    {"\n\r\n \t\n", ""},
    {"\n\n\tCC\n", "3||1\n"},
    {"\xEF\xBB\xBF"
     "CC\n",
     "1||1\n"},
    {"\xEF\xBB\xBF\r\n\r\nCC DD", "3||2\n"},
#if MORVANE_VALUE_XML
    {"\xEF\xBB\xBF\r\n  <CommunicationLog><Telegram RawData=\"CC\" />"
     "</CommunicationLog>",
     "1||1 cemi\n"},
#endif
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadAll(c.text), c.records) << "'" << c.text << "'";
  }
}

// HasBuffered says whether the next line is whole in the buffer, as log
// asks after each record; asking changes nothing of what is read, across
// the buffer's refills too.
TEST(Recording, HasBufferedBetweenLines) {
  std::string text, expected;
  for (int i = 1; i <= 12000; ++i) {
    std::string line = "CC";
    for (int j = 0; j < i % 7; ++j) line += " DD";
    text += line + (i % 5 == 0 ? "\r\n" : "\n");
    expected += std::to_string(i) + "|" + std::to_string(1 + i % 7) + "\n";
  }
  text += "CC";  // no newline at the end
  expected += "12001|1\n";
  ASSERT_GT(text.size(), 2u * 64 * 1024);
  std::istringstream in(text);
  RecordingReader reader(in);
  RawRecord record;
  std::string read;
  unsigned long buffered = 0;
  while (reader.Next(&record)) {
    read += std::to_string(record.number) + "|" +
            std::to_string(record.bytes.size()) + "\n";
    if (reader.HasBuffered()) ++buffered;
    EXPECT_EQ(reader.HasBuffered(), reader.HasBuffered());
  }
  EXPECT_EQ(read, expected);
  // Once per buffer refill at most the next line is not whole at hand.
  EXPECT_GT(buffered, 11990u);
  EXPECT_FALSE(reader.HasBuffered());

  std::istringstream two("CC\nDD\n");
  RecordingReader pair(two);
  ASSERT_TRUE(pair.Next(&record));
  EXPECT_TRUE(pair.HasBuffered());
  ASSERT_TRUE(pair.Next(&record));
  EXPECT_FALSE(pair.HasBuffered());
  EXPECT_FALSE(pair.Next(&record));
}

// knxtool groupsocketlisten's lines: the telegram itself, no frame. A
// value in the APCI is two hex digits with no blank after them.
TEST(Recording, GroupSocketListenLines) {
  static const struct {
    const char* line;
    const char* telegram;  // "service source destination apci|data", or error
  } kCases[] = {
      {"Write from 1.1.1 to 1/2/3: 01", "write 4353 2563 apci|01"},
      {"Write from 1.1.1 to 1/2/3: 01 ", "write 4353 2563 data|01"},
      {"Write from 1.1.1 to 1/2/3: 3F", "write 4353 2563 apci|3F"},
      {"Write from 1.1.1 to 1/2/3: 40", "write 4353 2563 data|40"},
      {"Write from 0.0.7 to 1/2/5: 0C 1A ", "write 7 2565 data|0C 1A"},
      {"Response from 15.15.255 to 31/7/255: 00",
       "response 65535 65535 apci|00"},
      {"Read from 0.0.3 to 1/2/5", "read 3 2565 data|"},
      {"Read from 0.0.3 to 1/2/5: 00", "a read with a value"},
      {"Write from 0.0.3 to 1/2/5", "no value after the group address"},
      {"Write from 0.0.3 to 1/2/5: 0G",
       "malformed hex: 'G' is not a hex digit"},
      {"Write from 0.0.3 to 1/2/5 x", "no ':' after the group address"},
      // Not of this format: frame hex, which it is not either.
      {"Write from 16.0.3 to 1/2/5: 01",
       "malformed hex: 'W' is not a hex digit"},
      {"Write from 0.0.3 to 1/8/5: 01",
       "malformed hex: 'W' is not a hex digit"},
      {"Delete from 0.0.3 to 1/2/5: 01",
       "malformed hex: 'l' is not a hex digit"},
  };
  for (const auto& c : kCases) {
    // After a first good line, so that a bad one is a bad record.
    std::istringstream in(std::string("CC\n") + c.line + "\n");
    RecordingReader reader(in);
    RawRecord record;
    ASSERT_TRUE(reader.Next(&record));
    ASSERT_TRUE(reader.Next(&record)) << c.line;
    Frame frame;
    std::string error, got;
    if (RecordingReader::ParseRecord(record, &frame, &error)) {
      const Telegram& t = frame.telegram;
      EXPECT_TRUE(record.whole_telegram);
      EXPECT_FALSE(frame.control.known);
      got = std::string(ServiceName(t.service)) + " " +
            std::to_string(t.source) + " " + std::to_string(t.destination) +
            (t.value_in_apci ? " apci|" : " data|");
      AppendHex(t.data.data(), t.data.size(), &got);
    } else {
      got = error;
    }
    EXPECT_EQ(got, c.telegram) << c.line;
    EXPECT_FALSE(reader.Next(&record));
  }
}

// A text recording whose first record line is of no known format is
// refused as a whole, naming the line; later bad lines are bad records.
TEST(Recording, UnknownTextFormat) {
  static const struct {
    const char* text;
    const char* outcome;
  } kCases[] = {
      {"# heading\n\nhello world\nCC\n", "refused: line 3"},
      {"PK\x03\x04\x14\x00", "refused: line 1"},
      {"2026-12-23 12:10:45.027\ntext\n", "refused: line 2"},
      {"CC\nhello world\n", "1||1\n2||malformed hex: 'h' is not a hex digit\n"},
      {"Read from 0.0.3 to 1/2/5\nhello\n",
       "1||0\n2||malformed hex: 'h' is not a hex digit\n"},
  };
  for (const auto& c : kCases) {
    std::string outcome;
    try {
      outcome = ReadAll(c.text);
    } catch (const DataError& e) {
      const std::string message = e.what();
      outcome = "refused: " + message.substr(0, message.find(' ', 5));
      EXPECT_NE(
          message.find(" is of no recording format morvane-value reads: "
                       "ETS group or bus monitor exports (CommunicationLog "
                       "XML), knxd bus monitor text (knxtool busmonitor1, "
                       "vbusmonitor1), knxtool groupsocketlisten and lines "
                       "of cEMI or TP1 frame hex"),
          std::string::npos)
          << message;
    }
    EXPECT_EQ(outcome, c.outcome) << c.text;
  }
}

// A recording in UTF-16 is refused once, whatever its format; the bytes
// that only look like it are read as they are.
TEST(Recording, Utf16RefusedOnce) {
  using namespace std::string_literals;
  const std::string utf16[] = {
      "\xFF\xFE<\0?\0x\0"s,  // byte-order mark, little end first
      "\xFE\xFF\0<\0?\0x"s,  // and big end first
      "<\0C\0o\0"s,          // XML without a mark
      "\0<\0C\0o"s,
      "\n\n#\0 \0n\0"s,  // text, after blank lines
      "\0"
      "2\0"
      "9\0"
      "0"s,
      "\xEF\xBB\xBF"
      "2\0"
      "9\0"s,  // behind a UTF-8 mark
  };
  for (const std::string& text : utf16) {
    std::istringstream in(text);
    RecordingReader reader(in);
    RawRecord record;
    try {
      reader.Next(&record);
      ADD_FAILURE() << "no error for " << ::testing::PrintToString(text);
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), "the recording is UTF-16 text; save it as UTF-8");
    }
    EXPECT_FALSE(reader.Next(&record));
  }
  // Read as text, which is of no format the tool knows (not UTF-16).
  for (const char* text : {"\xFF"
                           "CC\n",
                           "C"}) {
    try {
      ReadAll(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(" is of no recording format"),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF"
                    "CC\nDD"),
            "1||1\n2||1\n");
}

#if !MORVANE_VALUE_XML
// A build without expat tells XML apart and says why it reads none of it.
TEST(Recording, XmlWithoutExpat) {
  std::istringstream in(
      "\xEF\xBB\xBF\n<CommunicationLog><Telegram RawData=\"CC\" />"
      "</CommunicationLog>\n");
  RecordingReader reader(in);
  RawRecord record;
  EXPECT_FALSE(reader.HasBuffered());
  try {
    reader.Next(&record);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "this build has no support for ETS XML recordings (it needs "
                 "expat, Debian package libexpat1-dev, when morvane-value is "
                 "built)");
  }
}
#endif

#if MORVANE_VALUE_XML
TEST(Recording, EtsXmlAcrossChunks) {
  // More than one 64 KiB chunk, a byte-order mark and leading blank lines.
  std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<CommunicationLog xmlns=\"http://knx.org/xml/telegrams/01\">\n";
  const std::string telegram =
      "<Telegram Timestamp=\"2020-09-21T11:11:02.63+02:00\" "
      "Service=\"L_Data.ind\" "
      "FrameFormat=\"CommonEmi\" RawData=\"2900BCE01118092F010081\" />\n";
  for (int i = 0; i < 1000; ++i) xml += telegram;
  xml += "<Telegram Service=\"L_Data.ind\" />\n</CommunicationLog>\n";
  std::istringstream in(xml);
  RecordingReader reader(in);
  RawRecord record;
  unsigned long count = 0;
  while (reader.Next(&record)) {
    ++count;
    ASSERT_EQ(record.number, count);
    if (count <= 1000) {
      ASSERT_EQ(record.time, "2020-09-21T11:11:02.630+02:00");
      ASSERT_EQ(record.bytes.size(), 11u);
      ASSERT_TRUE(record.cemi);
    } else {
      EXPECT_EQ(record.error, "Telegram has no RawData");
    }
  }
  EXPECT_EQ(count, 1001u);
}

TEST(Recording, BrokenXmlStopsAfterTheGoodRecords) {
  std::istringstream in(
      "<CommunicationLog><Telegram RawData=\"CC\" /><Telegram RawData=");
  RecordingReader reader(in);
  RawRecord record;
  EXPECT_TRUE(reader.Next(&record));
  EXPECT_THROW(reader.Next(&record), DataError);
}

TEST(Recording, DoctypeRefused) {
  std::istringstream in(
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]>"
      "<CommunicationLog><Telegram RawData=\"&a;\" /></CommunicationLog>");
  RecordingReader reader(in);
  RawRecord record;
  try {
    reader.Next(&record);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "line 1: document type declarations are not accepted");
  }
}

// A long attribute or comment is read whole up to the most a recording
// may hold without an element starting or ending; past it the recording is
// refused after the records before.
TEST(Recording, LongTokens) {
  const std::string head = "<CommunicationLog><Telegram RawData=\"CC\" />";
  const std::string tail = "<Telegram RawData=\"DD\" /></CommunicationLog>";
  const std::size_t fits = std::size_t{15} << 20,
                    too_long = std::size_t{17} << 20;
  EXPECT_EQ(ReadAll(head + "<Telegram Comment=\"" + std::string(fits, 'a') +
                    "\" RawData=\"CC\" />" + tail),
            "1||1 cemi\n2||1 cemi\n3||1 cemi\n");
  EXPECT_EQ(
      ReadAll(head + "<!--" + std::string(fits, '-' + 1) + "-->\n" + tail),
      "1||1 cemi\n2||1 cemi\n");
  for (const std::string& text :
       {head + "\n<Telegram Comment=\"" + std::string(too_long, 'a') + "\" />" +
            tail,
        head + "\n<!--" + std::string(too_long, '-' + 1) + "-->" + tail}) {
    std::istringstream in(text);
    RecordingReader reader(in);
    RawRecord record;
    EXPECT_TRUE(reader.Next(&record));
    try {
      reader.Next(&record);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_STREQ(
          e.what(),
          "line 2: more than 16 MiB of XML without an element starting "
          "or ending, the most an ETS recording may hold");
    }
  }
}

// The Telegram elements parsed in one chunk are at hand without reading on.
TEST(Recording, HasBufferedXml) {
  std::istringstream in(
      "<CommunicationLog><Telegram RawData=\"CC\" /><Telegram RawData=\"DD\" />"
      "</CommunicationLog>");
  RecordingReader reader(in);
  RawRecord record;
  EXPECT_FALSE(reader.HasBuffered());
  ASSERT_TRUE(reader.Next(&record));
  EXPECT_TRUE(reader.HasBuffered());
  ASSERT_TRUE(reader.Next(&record));
  EXPECT_FALSE(reader.HasBuffered());
  EXPECT_FALSE(reader.Next(&record));
}

#endif  // MORVANE_VALUE_XML

class TelegramRecordTest : public ::testing::Test {
 protected:
  TelegramRecordTest() {
    map.Add({0x0A05, "9.001", DptSource::kMap, "Living\troom \x1b[31m"});
    map.Add({0x0A04, "1.001", DptSource::kMap, ""});
    map.Add({0x0A06, "99.001", DptSource::kMap, "unknown"});  // no such type
  }

  TelegramRecord Write(std::uint16_t destination,
                       std::vector<unsigned char> data, bool in_apci) {
    TelegramRecord r;
    r.number = 7;
    r.frame.telegram.source = 0x1104;
    r.frame.telegram.destination = destination;
    r.frame.telegram.service = Telegram::Service::kWrite;
    r.frame.telegram.value_in_apci = in_apci;
    r.frame.telegram.data.assign(data.data(), data.size());
    return r;
  }

  AddressMap map;
};

TEST_F(TelegramRecordTest, Lines) {
  RecordOptions json_options;
  json_options.form = RecordForm::kJson;
  TelegramRecordWriter text(map, RecordOptions()), json(map, json_options);
  OutputBuffer out;
  text.Write(Write(0x0A05, {0x0C, 0x1A}, false), &out);
  text.Write(Write(0x0A04, {1}, true), &out);
  text.Write(Write(0x0A06, {1}, false), &out);
  EXPECT_EQ(out.view(),
            "-\t1.1.4\t1/2/5\twrite\t9.001\t21.00 °C\tLiving\\troom \\x1B[31m\n"
            "-\t1.1.4\t1/2/4\twrite\t1.001\ton\t-\n"
            "-\t1.1.4\t1/2/6\twrite\t-\t01\tunknown\n");
  out.clear();
  json.Write(Write(0x0A05, {0x0C, 0x1A}, false), &out);
  EXPECT_EQ(out.view(),
            "{\"time\":null,\"source\":\"1.1.4\",\"destination\":\"1/2/5\","
            "\"service\":\"write\",\"dpt\":\"9.001\",\"dpt_source\":\"map\","
            "\"value\":21.0,\"text\":\"21.00 °C\","
            "\"name\":\"Living\\u0009room \\u001B[31m\","
            "\"bytes\":\"0C 1A\",\"record\":7}\n");
}

// The time column: printable ASCII as it stands, whatever its length;
// anything else escaped for the terminal.
TEST_F(TelegramRecordTest, TimeColumn) {
  static const struct {
    const char* time;
    const char* column;
  } kCases[] = {
      {"", "-"},
      {"1", "1"},
      {"12:10:46.028", "12:10:46.028"},
      {"2026-12-23T12:00:00.000+01:00", "2026-12-23T12:00:00.000+01:00"},
      {"a\\b", "a\\\\b"},
      {"12:10\t\x1B[31m", "12:10\\t\\x1B[31m"},
      {"\xC3\xA4 \xFF~", "\xC3\xA4 \\xFF~"},
      {"\x7F", "\\x7F"},
  };
  TelegramRecordWriter writer(map, RecordOptions());
  for (const auto& c : kCases) {
    TelegramRecord r = Write(0x0A04, {1}, true);
    r.time = c.time;
    OutputBuffer out;
    writer.Write(r, &out);
    EXPECT_EQ(out.view(),
              std::string(c.column) + "\t1.1.4\t1/2/4\twrite\t1.001\ton\t-\n");
  }
}

// The text of a one-byte value is kept once decoded: per type, not per
// size, and never for a value that does not decode.
TEST_F(TelegramRecordTest, OneByteValuesSeenAgain) {
  map.Add({0x0A07, "1.002", DptSource::kMap, ""});
  map.Add({0x0A08, "17.001", DptSource::kMap, ""});
  TelegramRecordWriter writer(map, RecordOptions());
  OutputBuffer out;
  for (int round = 0; round < 2; ++round) {
    writer.Write(Write(0x0A04, {1}, true), &out);
    writer.Write(Write(0x0A07, {1}, true), &out);
    writer.Write(Write(0x0A08, {5}, false), &out);
    writer.Write(Write(0x0A04, {0}, true), &out);
    for (int again = 0; again < 2; ++again) {
      EXPECT_FALSE(writer.Write(Write(0x0A08, {64}, false), &out));
    }
  }
  const std::string once =
      "-\t1.1.4\t1/2/4\twrite\t1.001\ton\t-\n"
      "-\t1.1.4\t1/2/7\twrite\t1.002\ttrue\t-\n"
      "-\t1.1.4\t1/2/8\twrite\t17.001\t5\t-\n"
      "-\t1.1.4\t1/2/4\twrite\t1.001\toff\t-\n";
  const std::string refused =
      "-\t1.1.4\t1/2/8\twrite\t17.001\t40 (does not fit 17.001: value 64 is "
      "out of range for 17.001 (0 to 63))\t-\n";
  EXPECT_EQ(out.view(), once + refused + refused + once + refused + refused);
  EXPECT_EQ(writer.not_fitting(), 4u);
}

TEST_F(TelegramRecordTest, ValueThatDoesNotFitTheType) {
  static const struct {
    std::uint16_t destination;
    std::vector<unsigned char> data;
    bool in_apci;
    const char* value;
  } kCases[] = {
      {0x0A05,
       {0x0C},
       false,
       "0C (does not fit 9.001: value of 1 byte; 9.001 takes 2 bytes)"},
      {0x0A05,
       {0x0C, 0x1A, 0},
       false,
       "0C 1A 00 (does not fit 9.001: value of 3 bytes; 9.001 takes 2 bytes)"},
      {0x0A05,
       {1},
       true,
       "01 (does not fit 9.001: value in the APCI; 9.001 takes 2 bytes)"},
      {0x0A04,
       {1},
       false,
       "01 (does not fit 1.001: value of 1 byte after the APCI; 1.001 takes "
       "1 bit in the APCI)"},
      {0x0A04,
       {2},
       true,
       "02 (does not fit 1.001: value 02 in the APCI does not fit 1.001 (1 "
       "bit))"},
  };
  TelegramRecordWriter writer(map, RecordOptions());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    OutputBuffer out;
    EXPECT_FALSE(writer.Write(Write(c.destination, c.data, c.in_apci), &out));
    EXPECT_NE(out.view().find(std::string("\t") + c.value + "\t"),
              std::string_view::npos)
        << out.view();
  }
  EXPECT_EQ(writer.not_fitting(), 5u);
}

}  // namespace
}  // namespace morvane_value
