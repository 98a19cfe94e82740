// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record decoded once into its fields, and the text and JSON
// lines written from them.

#include "records/telegram_record.h"

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "gtest/gtest.h"

namespace morvane_value {
namespace {

using Why = TelegramFields::Why;

AddressMap Map() {
  AddressMap map;
  map.Add({0x0A05, "9.001", DptSource::kMap, "Living room"});
  map.Add({0x0A04, "1.001", DptSource::kGroupAddress, ""});
  map.Add({0x0A06, "99.001", DptSource::kMap, "not in the catalogue"});
  map.Add({0x0A07, "", DptSource::kNone, "untyped"});
  return map;
}

TelegramRecord MakeTelegram(Telegram::Service service,
                            std::uint16_t destination,
                            std::vector<unsigned char> data,
                            bool in_apci = false, bool group = true) {
  TelegramRecord r;
  r.number = 3;
  r.frame.telegram.source = 0x1104;
  r.frame.telegram.destination = destination;
  r.frame.telegram.group = group;
  r.frame.telegram.service = service;
  r.frame.telegram.value_in_apci = in_apci;
  r.frame.telegram.data = std::move(data);
  return r;
}

TelegramRecord MakeOther(Frame::Kind kind, const char* what) {
  TelegramRecord r;
  r.number = 4;
  r.time = "12:00:00.5";
  r.frame.kind = kind;
  r.frame.what = what;
  return r;
}

constexpr std::size_t kNone = TelegramFields::kNoEntry;
constexpr auto kWrite = Telegram::Service::kWrite;

// One fields object for every record in turn: nothing of a record stays
// in the fields of the next.
TEST(TelegramRecordTest, FieldsOfEachKindOfRecord) {
  const AddressMap map = Map();
  static const struct {
    TelegramRecord record;
    bool telegram;
    const char* source;
    const char* destination;
    const char* service;
    std::size_t entry;
    const char* name;
    const char* type;  // "" for none
    Why why;
    const char* text;
  } kCases[] = {
      {MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), true, "1.1.4", "1/2/5",
       "write", 1, "Living room", "9.001", Why::kDecoded, "21.00 °C"},
      {MakeTelegram(Telegram::Service::kRead, 0x0A05, {}), true, "1.1.4",
       "1/2/5", "read", 1, "Living room", "9.001", Why::kNoValue, ""},
      {MakeTelegram(Telegram::Service::kResponse, 0x0A04, {1}, true), true,
       "1.1.4", "1/2/4", "response", 0, "", "1.001", Why::kDecoded, "on"},
      {MakeTelegram(kWrite, 0x0A06, {1}), true, "1.1.4", "1/2/6", "write", 2,
       "not in the catalogue", "", Why::kNoType, ""},
      {MakeTelegram(kWrite, 0x0A07, {1}), true, "1.1.4", "1/2/7", "write", 3,
       "untyped", "", Why::kNoType, ""},
      {MakeTelegram(kWrite, 0x0B00, {1}), true, "1.1.4", "1/3/0", "write",
       kNone, "", "", Why::kNoType, ""},
      // An individual address that is also a group address of the map.
      {MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}, false, false), true, "1.1.4",
       "0.10.5", "write", kNone, "", "", Why::kNoType, ""},
      {MakeTelegram(kWrite, 0x0A05, {0x0C}), true, "1.1.4", "1/2/5", "write", 1,
       "Living room", "9.001", Why::kDoesNotDecode,
       "value of 1 byte; 9.001 takes 2 bytes"},
      {MakeTelegram(kWrite, 0x0A04, {2}, true), true, "1.1.4", "1/2/4", "write",
       0, "", "1.001", Why::kDoesNotDecode,
       "value 02 in the APCI does not fit 1.001 (1 bit)"},
      {MakeTelegram(kWrite, 0x0A05, {0xF8, 0x00}), true, "1.1.4", "1/2/5",
       "write", 1, "Living room", "9.001", Why::kDoesNotDecode,
       "value -671088.64 is out of range for 9.001 (-273 to 670433.28)"},
      {MakeOther(Frame::Kind::kPoll, ""), false, "", "", "poll", kNone, "", "",
       Why::kNoValue, ""},
      {MakeOther(Frame::Kind::kAcknowledge, "nak+busy"), false, "", "",
       "nak+busy", kNone, "", "", Why::kNoValue, ""},
  };
  TelegramDecoder decoder(map);
  TelegramFields f;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.destination) + " " + c.service + " " + c.text);
    decoder.Decode(c.record, f);
    EXPECT_EQ(f.number, c.record.number);
    EXPECT_EQ(f.time, c.record.time);
    EXPECT_EQ(f.telegram, c.telegram);
    EXPECT_EQ(f.source, c.source);
    EXPECT_EQ(f.destination, c.destination);
    EXPECT_STREQ(f.service, c.service);
    EXPECT_EQ(f.entry, c.entry);
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.type != nullptr ? f.type->id : std::string(), c.type);
    EXPECT_EQ(f.why, c.why);
    EXPECT_EQ(f.text, c.text);
    const std::vector<unsigned char>& data = c.record.frame.telegram.data;
    EXPECT_EQ(std::vector<unsigned char>(f.bytes, f.bytes + f.size),
              c.telegram ? data : std::vector<unsigned char>());
  }
}

TEST(TelegramRecordTest, DestinationsInTheMapsStyle) {
  AddressMap map;
  map.style = AddressStyle::kTwoLevel;
  map.Add({0x0A05, "9.001", DptSource::kMap, ""});
  TelegramDecoder decoder(map);
  TelegramFields f;
  decoder.Decode(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), f);
  EXPECT_EQ(f.destination, "1/517");
  decoder.Decode(MakeTelegram(kWrite, 0x0A06, {0x0C, 0x1A}), f);
  EXPECT_EQ(f.destination, "1/518");
  map.style = AddressStyle::kFree;
  TelegramDecoder free(map);
  free.Decode(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), f);
  EXPECT_EQ(f.destination, "2565");
}

// The lines of records without a value, beside TelegramRecordTest.Lines
// of the readers' tests.
TEST(TelegramRecordTest, LinesWithoutAValue) {
  const AddressMap map = Map();
  TelegramRecord escaped = MakeTelegram(kWrite, 0x0B00, {0x12, 0x34});
  escaped.time = "12:00\t\"x\"";
  static const struct {
    TelegramRecord record;
    const char* text;
    const char* json;
  } kCases[] = {
      {MakeTelegram(Telegram::Service::kRead, 0x0A05, {}),
       "1.1.4\t1/2/5\tread\t\tLiving room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"read","dpt":null,"value":null,"text":null,)"
       R"("name":"Living room","bytes":"","record":3})"},
      {MakeTelegram(kWrite, 0x0A06, {0x01}),
       "1.1.4\t1/2/6\twrite\t01\tnot in the catalogue\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/6",)"
       R"("service":"write","dpt":null,"value":null,"text":null,)"
       R"("name":"not in the catalogue","bytes":"01","record":3})"},
      {MakeTelegram(Telegram::Service::kResponse, 0x0A04, {0}, true),
       "1.1.4\t1/2/4\tresponse\toff\t\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/4",)"
       R"("service":"response","dpt":"1.001","value":false,"text":"off",)"
       R"("name":null,"bytes":"00","record":3})"},
      {escaped, "12:00\\t\"x\"\t1.1.4\t1/3/0\twrite\t12 34\t\n",
       R"({"time":"12:00\u0009\"x\"","source":"1.1.4","destination":"1/3/0",)"
       R"("service":"write","dpt":null,"value":null,"text":null,)"
       R"("name":null,"bytes":"12 34","record":3})"},
      {MakeTelegram(kWrite, 0x1105, {0x01}, false, false),
       "1.1.4\t1.1.5\twrite\t01\t\n",
       R"({"time":null,"source":"1.1.4","destination":"1.1.5",)"
       R"("service":"write","dpt":null,"value":null,"text":null,)"
       R"("name":null,"bytes":"01","record":3})"},
      {MakeOther(Frame::Kind::kAcknowledge, "ack"), "12:00:00.5\t-\t-\tack\n",
       R"({"time":"12:00:00.5","source":null,"destination":null,)"
       R"("service":"ack","dpt":null,"value":null,"text":null,)"
       R"("name":null,"bytes":null,"record":4})"},
  };
  const TelegramRecordWriter text(map, false), json(map, true);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string out = "before\n";
    text.Write(c.record, out);
    EXPECT_EQ(out, std::string("before\n") + c.text);
    out.clear();
    json.Write(c.record, out);
    EXPECT_EQ(out, std::string(c.json) + "\n");
  }
}

}  // namespace
}  // namespace morvane_value
