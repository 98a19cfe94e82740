// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record decoded once into its fields, and the text, JSON and
// CSV lines written from them.

#include "records/telegram_record.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/codec.h"
#include "gtest/gtest.h"
#include "records/telegram_output.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

using Why = TelegramFields::Why;

// The map most tests decode against. The entries are added out of address order, yet the entry
// indexes expected further down follow the address: 0x0A04 is 0, 0x0A05 is 1, 0x0A06 is 2 and
// 0x0A07 is 3. An address added below these would shift the expected indexes.
AddressMap Map() {
  AddressMap map;
  // In three-level style the top five bits of 0x0A05 are 1, the next three are 2 and the low byte
  // is 5, which gives the 1/2/5 of the expected lines.
  map.Add({0x0A05, "9.001", DptSource::kMap, "Living room"});
  // The empty name must come out as "-" in text, null in JSON and an empty CSV field. The source
  // of the type shows in JSON as "ga", where kMap shows as "map".
  map.Add({0x0A04, "1.001", DptSource::kGroupAddress, ""});
  // A type id the catalogue does not know ends as no type at all: telegrams to 1/2/6 get
  // Why::kNoType and their raw bytes, but keep the entry's name.
  map.Add({0x0A06, "99.001", DptSource::kMap, "not in the catalogue"});
  map.Add({0x0A07, "", DptSource::kNone, "untyped"});
  return map;
}

// Builds a telegram with the fixed source 0x1104, which prints as 1.1.4 (four bits, four bits, low
// byte). Time is left unset, so lines show "-", null or an empty field for it. The flag in_apci
// matters for short types: the byte 1 to the 1.001 address decodes as "on" with it set, and does
// not fit the type without it.
TelegramRecord MakeTelegram(Telegram::Service service,
                            std::uint16_t destination,
                            std::vector<unsigned char> data,
                            bool in_apci = false, bool group = true) {
  TelegramRecord r;
  r.number = 3;
  r.frame.telegram.source = 0x1104;
  r.frame.telegram.destination = destination;
  // Decides how the destination number is read: 0x0A05 is 1/2/5 as a group address, but 0.10.5 as
  // an individual one, which must not pick up the type or name of the map's entry.
  r.frame.telegram.group = group;
  r.frame.telegram.service = service;
  r.frame.telegram.value_in_apci = in_apci;
  r.frame.telegram.data.assign(data.data(), data.size());
  return r;
}

// Builds a record that is not a telegram. Its number and time differ from those of MakeTelegram,
// so a field left over from the record before it would show. For an acknowledge frame the text in
// what becomes the service; a poll frame, given an empty one here, reads "poll".
TelegramRecord MakeOther(Frame::Kind kind, const char* what) {
  TelegramRecord r;
  r.number = 4;
  r.time = "12:00:00.5";
  r.frame.kind = kind;
  r.frame.what = what;
  return r;
}

// The entry expected when the map was not matched: an unknown group address, an individual
// destination, or a record that is no telegram.
constexpr std::size_t kNone = TelegramFields::kNoEntry;
constexpr auto kWrite = Telegram::Service::kWrite;

// One fields object for every record in turn: nothing of a record stays
// in the fields of the next.
TEST(TelegramRecordTest, FieldsOfEachKindOfRecord) {
  const AddressMap map = Map();
  // The two records that are not telegrams stand last, straight after one that filled name, type,
  // entry and error text, so each of those has to be cleared again. The word 0C 1A as 9.001 has
  // exponent 1 and mantissa 0x41A = 1050, so 1050 * 2 * 0.01 = 21.00. F8 00 has exponent 15 and
  // mantissa -2048, hence the -671088.64 of the message.
  static const struct {
    TelegramRecord record;
    bool telegram;
    const char* source;
    const char* destination;
    const char* service;
    std::size_t entry;
    const char* name;
    const char* type;  // "" for none
    // A read of a typed address has kNoValue, since it carries nothing to decode. A write has
    // kNoType when there is no usable type, whether the address is unmapped, untyped or names an
    // unknown type.
    Why why;
    // Holds the value's text for kDecoded and the reason for kDoesNotDecode; for the other two
    // outcomes it is empty.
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
    decoder.Decode(c.record, &f);
    EXPECT_EQ(f.number, c.record.number);
    EXPECT_EQ(f.time, c.record.time);
    EXPECT_EQ(f.telegram, c.telegram);
    EXPECT_EQ(f.source, c.source);
    EXPECT_EQ(f.destination, c.destination);
    // Both sides are C strings, so EXPECT_EQ would compare the pointers and not the characters.
    EXPECT_STREQ(f.service, c.service);
    EXPECT_EQ(f.entry, c.entry);
    EXPECT_EQ(f.name, c.name);
    // A null type stands for none and is compared as the empty string, so the pointer is not
    // followed for records without a type.
    EXPECT_EQ(f.type != nullptr ? f.type->id : std::string(), c.type);
    EXPECT_EQ(f.why, c.why);
    EXPECT_EQ(f.text, c.text);
    const std::vector<unsigned char> data =
        c.record.frame.telegram.data.ToVector();
    // The raw bytes are there for a telegram whatever became of its value, so {0x0C} is still
    // expected where 9.001 wants two bytes. A record that is no telegram has size 0.
    EXPECT_EQ(std::vector<unsigned char>(f.bytes, f.bytes + f.size),
              c.telegram ? data : std::vector<unsigned char>());
  }
}

// The values of two-byte types are kept from one telegram to the next,
// in slots shared by all such types: whatever came before, each telegram
// decodes as the codec decodes its bytes alone, a word that does not fit
// its type included. Two types, words of every exponent and sign, each
// seen three times in turn with the other type's.
TEST(TelegramRecordTest, TwoByteValuesKeptDecodeAsTheirBytes) {
  AddressMap map;
  map.Add({0x0A05, "9.001", DptSource::kMap, "temperature"});
  // The second type reads the same word quite differently: 0x0C1A is 21.00 °C as 9.001, but the
  // plain count 3098 as 7.001. A kept value handed to the wrong type therefore shows.
  map.Add({0x0A08, "7.001", DptSource::kMap, "pulses"});
  TelegramDecoder decoder(map);
  TelegramFields f;
  // Edge words of the float: 0x7FFF (670760.96) lies above the range of 9.001, while 0xF800
  // (-671088.64) and 0xFFFF (-327.68) lie below it. 0x8000 is -20.48 and 0x87FF is -0.01, both of
  // which fit.
  std::vector<std::uint16_t> words = {0x0000, 0x0C1A, 0x7FFF, 0xF800,
                                      0x8000, 0x87FF, 0xFFFF};
  // The step of 0x65 = 101 is far below the 2048 words that share one sign and exponent, so each
  // such block is hit about twenty times. The counter is wider than 16 bits because a 16-bit one
  // would wrap and stay at or below 0xFFFF for good.
  for (unsigned int w = 0; w <= 0xFFFF; w += 0x65) {
    words.push_back(static_cast<std::uint16_t>(w));
  }
  for (int round = 0; round < 3; ++round) {
    for (const std::uint16_t word : words) {
      // The address changes in the innermost loop, so each word is decoded as one type and at once
      // as the other.
      for (const std::uint16_t address : {0x0A05, 0x0A08}) {
        // The high byte goes first, as the two-byte types have it on the bus: 0x0C1A becomes 0C
        // 1A.
        const std::vector<unsigned char> bytes = {
            static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word)};
        const DatapointType& type =
            *FindDatapointType(address == 0x0A05 ? "9.001" : "7.001");
        SCOPED_TRACE(std::string(type.id) + " " + std::to_string(word));
        // The reference result comes from the codec directly, with nothing kept between calls.
        // When it throws, its message is the text the decoder has to report. The payload has the
        // right length here, so only the message about the value itself is compared.
        std::string expected;
        Why why = Why::kDecoded;
        try {
          AppendValueText(type, DecodeValue(type, bytes.data(), 2), &expected);
        } catch (const DataError& e) {
          expected = e.what();
          why = Why::kDoesNotDecode;
        }
        decoder.Decode(MakeTelegram(kWrite, address, bytes), &f);
        // ASSERT and not EXPECT, so that one fault ends the test and does not repeat over
        // thousands of decodes.
        ASSERT_EQ(f.why, why);
        ASSERT_EQ(f.text, expected);
        if (why == Why::kDecoded) {
          std::string again;
          // The value is written out again to show that the stored value, and not just the stored
          // text, belongs to this word. It is dereferenced only after kDecoded, when a value is
          // expected to be present.
          AppendValueText(type, *f.value, &again);
          ASSERT_EQ(again, expected);
        }
      }
    }
  }
}

// The sources' texts are kept by the low byte of the address: addresses
// that share it, in turn, each keep their own.
TEST(TelegramRecordTest, SourcesKeptAreTheirOwn) {
  const AddressMap map = Map();
  TelegramDecoder decoder(map);
  TelegramFields f;
  // 0x1104 and 0x1204 share the low byte 04, and three others share FF, so they compete for the
  // same place. 0x0000 checks that the address zero gets its text too and is not taken for a place
  // already filled.
  const struct {
    std::uint16_t raw;
    const char* text;
  } kSources[] = {{0x1104, "1.1.4"},   {0x1204, "1.2.4"}, {0xF1FF, "15.1.255"},
                  {0x00FF, "0.0.255"}, {0x0000, "0.0.0"}, {0xFFFF, "15.15.255"},
                  {0xA964, "10.9.100"}};
  // In the second round each address comes back after another with its low byte may have replaced
  // it.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : kSources) {
      TelegramRecord r = MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A});
      r.frame.telegram.source = c.raw;
      decoder.Decode(r, &f);
      EXPECT_EQ(f.source, c.text);
    }
  }
}

// The same number in the other styles: two-level takes five bits and eleven, so 0x0A05 = 2565 is
// 1/517 (2565 - 2048), and free style is the plain 2565. 0x0A06 is not in the map, yet follows the
// map's style as well.
TEST(TelegramRecordTest, DestinationsInTheMapsStyle) {
  AddressMap map;
  map.style = AddressStyle::kTwoLevel;
  map.Add({0x0A05, "9.001", DptSource::kMap, ""});
  TelegramDecoder decoder(map);
  TelegramFields f;
  decoder.Decode(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), &f);
  EXPECT_EQ(f.destination, "1/517");
  decoder.Decode(MakeTelegram(kWrite, 0x0A06, {0x0C, 0x1A}), &f);
  EXPECT_EQ(f.destination, "1/518");
  // The new style is set before a new decoder is made; the first decoder is not used again after
  // the change.
  map.style = AddressStyle::kFree;
  TelegramDecoder free(map);
  free.Decode(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), &f);
  EXPECT_EQ(f.destination, "2565");
}

// The line of each kind of record in each form: seven text columns with
// "-" for nothing, JSON members, CSV fields.
TEST(TelegramRecordTest, LinesOfEachForm) {
  const AddressMap map = Map();
  TelegramRecord escaped = MakeTelegram(kWrite, 0x0B00, {0x12, 0x34});
  escaped.time = "12:00\t\"x\"";
  TelegramRecord controlled = MakeTelegram(kWrite, 0x0A04, {1}, true);
  controlled.frame.control = {true, "L_Data.ind", "low", 6, false, false};
  TelegramRecord repeated = controlled;
  repeated.frame.control = {true, "", "urgent", 0, true, true};
  TelegramRecord decrypted = MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A});
  decrypted.secure = SecureMark::kDecrypted;
  decrypted.sequence = 160170101607;
  TelegramRecord replay = decrypted;
  replay.secure = SecureMark::kReplay;
  TelegramRecord shut =
      MakeTelegram(Telegram::Service::kOther, 0x0A05, {0xF1, 0x10});
  shut.secure = SecureMark::kMacFailed;
  shut.sequence = 1;
  TelegramRecord clear = MakeTelegram(kWrite, 0x0A04, {1}, true);
  clear.secure = SecureMark::kAuthenticatedOnly;
  clear.sequence = 2;
  static const struct {
    TelegramRecord record;
    const char* text;
    const char* json;
    const char* csv;
  } kCases[] = {
      {MakeTelegram(Telegram::Service::kRead, 0x0A05, {}),
       "-\t1.1.4\t1/2/5\tread\t9.001\t-\tLiving room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"read","dpt":"9.001","dpt_source":"map","value":null,)"
       R"("text":null,"name":"Living room","bytes":"","record":3})",
       ",1.1.4,1/2/5,read,9.001,,Living room,"},
      {MakeTelegram(kWrite, 0x0A06, {0x01}),
       "-\t1.1.4\t1/2/6\twrite\t-\t01\tnot in the catalogue\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/6",)"
       R"("service":"write","dpt":null,"dpt_source":null,"value":null,)"
       R"("text":null,"name":"not in the catalogue","bytes":"01","record":3})",
       ",1.1.4,1/2/6,write,,01,not in the catalogue,01"},
      {MakeTelegram(Telegram::Service::kResponse, 0x0A04, {0}, true),
       "-\t1.1.4\t1/2/4\tresponse\t1.001\toff\t-\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/4",)"
       R"("service":"response","dpt":"1.001","dpt_source":"ga",)"
       R"("value":false,"text":"off","name":null,"bytes":"00","record":3})",
       ",1.1.4,1/2/4,response,1.001,off,,00"},
      {escaped, "12:00\\t\"x\"\t1.1.4\t1/3/0\twrite\t-\t12 34\t-\n",
       R"({"time":"12:00\u0009\"x\"","source":"1.1.4","destination":"1/3/0",)"
       R"("service":"write","dpt":null,"dpt_source":null,"value":null,)"
       R"("text":null,"name":null,"bytes":"12 34","record":3})",
       R"("12:00\t""x""",1.1.4,1/3/0,write,,12 34,,12 34)"},
      {MakeTelegram(kWrite, 0x1105, {0x01}, false, false),
       "-\t1.1.4\t1.1.5\twrite\t-\t01\t-\n",
       R"({"time":null,"source":"1.1.4","destination":"1.1.5",)"
       R"("service":"write","dpt":null,"dpt_source":null,"value":null,)"
       R"("text":null,"name":null,"bytes":"01","record":3})",
       ",1.1.4,1.1.5,write,,01,,01"},
      {MakeOther(Frame::Kind::kAcknowledge, "ack"),
       "12:00:00.5\t-\t-\tack\t-\t-\t-\n",
       R"({"time":"12:00:00.5","source":null,"destination":null,)"
       R"("service":"ack","dpt":null,"dpt_source":null,"value":null,)"
       R"("text":null,"name":null,"bytes":null,"record":4})",
       "12:00:00.5,,,ack,,,,"},
      // Bytes that do not fit the type: shown with why, nothing dropped.
      {MakeTelegram(kWrite, 0x0A05, {0x0C}),
       "-\t1.1.4\t1/2/5\twrite\t9.001\t0C (does not fit 9.001: value of 1 "
       "byte; 9.001 takes 2 bytes)\tLiving room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"write","dpt":"9.001","dpt_source":"map","value":null,)"
       R"("text":null,"error":"value of 1 byte; 9.001 takes 2 bytes",)"
       R"("name":"Living room","bytes":"0C","record":3})",
       ",1.1.4,1/2/5,write,9.001,0C (does not fit 9.001: value of 1 byte; "
       "9.001 takes 2 bytes),Living room,0C"},
      {MakeTelegram(kWrite, 0x0A05, {}),
       "-\t1.1.4\t1/2/5\twrite\t9.001\t(does not fit 9.001: value of 0 "
       "bytes; 9.001 takes 2 bytes)\tLiving room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"write","dpt":"9.001","dpt_source":"map","value":null,)"
       R"("text":null,"error":"value of 0 bytes; 9.001 takes 2 bytes",)"
       R"("name":"Living room","bytes":"","record":3})",
       ",1.1.4,1/2/5,write,9.001,(does not fit 9.001: value of 0 bytes; 9.001 "
       "takes 2 bytes),Living room,"},
      // The control fields of a frame that carries them.
      {controlled, "-\t1.1.4\t1/2/4\twrite\t1.001\ton\t-\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/4",)"
       R"("service":"write","dpt":"1.001","dpt_source":"ga","value":true,)"
       R"("text":"on","name":null,"bytes":"01","record":3,)"
       R"("message_code":"L_Data.ind","priority":"low","hop_count":6,)"
       R"("repeated":false,"frame":"standard"})",
       ",1.1.4,1/2/4,write,1.001,on,,01"},
      {repeated, "-\t1.1.4\t1/2/4\twrite\t1.001\ton\t-\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/4",)"
       R"("service":"write","dpt":"1.001","dpt_source":"ga","value":true,)"
       R"("text":"on","name":null,"bytes":"01","record":3,)"
       R"("priority":"urgent","hop_count":0,"repeated":true,)"
       R"("frame":"extended"})",
       ",1.1.4,1/2/4,write,1.001,on,,01"},
      // Secure telegrams: the mark in the service column, and in JSON a
      // member of its own with the sequence number.
      {decrypted,
       "-\t1.1.4\t1/2/5\twrite (secure)\t9.001\t21.00 °C\tLiving room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"write","dpt":"9.001","dpt_source":"map","value":21.0,)"
       R"("text":"21.00 °C","name":"Living room","bytes":"0C 1A","record":3,)"
       R"("secure":"decrypted","sequence":160170101607})",
       ",1.1.4,1/2/5,write (secure),9.001,21.00 °C,Living room,0C 1A"},
      {replay,
       "-\t1.1.4\t1/2/5\twrite (secure, replay)\t9.001\t21.00 °C\tLiving "
       "room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"write","dpt":"9.001","dpt_source":"map","value":21.0,)"
       R"("text":"21.00 °C","name":"Living room","bytes":"0C 1A","record":3,)"
       R"("secure":"replay","sequence":160170101607})",
       R"x(,1.1.4,1/2/5,"write (secure, replay)",9.001,21.00 °C,Living room,0C 1A)x"},
      {shut,
       "-\t1.1.4\t1/2/5\tother (secure, MAC check failed)\t9.001\tF1 10\t"
       "Living room\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/5",)"
       R"("service":"other","dpt":"9.001","dpt_source":"map","value":null,)"
       R"("text":null,"name":"Living room","bytes":"F1 10","record":3,)"
       R"("secure":"MAC check failed","sequence":1})",
       R"x(,1.1.4,1/2/5,"other (secure, MAC check failed)",9.001,F1 10,Living room,F1 10)x"},
      {clear,
       "-\t1.1.4\t1/2/4\twrite (secure, authenticated only, not verified)\t"
       "1.001\ton\t-\n",
       R"({"time":null,"source":"1.1.4","destination":"1/2/4",)"
       R"("service":"write","dpt":"1.001","dpt_source":"ga","value":true,)"
       R"("text":"on","name":null,"bytes":"01","record":3,)"
       R"("secure":"authenticated only, not verified","sequence":2})",
       R"x(,1.1.4,1/2/4,"write (secure, authenticated only, not verified)",1.001,on,,01)x"},
  };
  const RecordForm forms[] = {RecordForm::kText, RecordForm::kJson,
                              RecordForm::kCsv};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::string expected[] = {c.text, std::string(c.json) + "\n",
                                    std::string(c.csv) + "\r\n"};
    for (int i = 0; i < 3; ++i) {
      RecordOptions options;
      options.form = forms[i];
      TelegramRecordWriter writer(map, options);
      OutputBuffer out;
      out.Append("before\n");
      writer.Write(c.record, &out);
      EXPECT_EQ(out.view(), "before\n" + expected[i]);
    }
  }
}

// Every telegram whose bytes do not fit is written and counted; the CSV
// header comes first.
TEST(TelegramRecordTest, TelegramsThatDoNotFitAreCounted) {
  const AddressMap map = Map();
  RecordOptions options;
  options.form = RecordForm::kCsv;
  TelegramRecordWriter writer(map, options);
  OutputBuffer out;
  writer.Begin(&out);
  EXPECT_TRUE(writer.Write(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), &out));
  EXPECT_FALSE(writer.Write(MakeTelegram(kWrite, 0x0A05, {0x0C}), &out));
  EXPECT_FALSE(writer.Write(MakeTelegram(kWrite, 0x0A04, {1}), &out));
  EXPECT_TRUE(writer.Write(MakeTelegram(kWrite, 0x0A07, {1}), &out));
  writer.End(&out);
  EXPECT_EQ(writer.not_fitting(), 2u);
  EXPECT_EQ(NotFittingNote(2),
            "2 telegrams did not fit the type of their address");
  EXPECT_EQ(NotFittingNote(1),
            "1 telegram did not fit the type of its address");
  EXPECT_EQ(NotFittingNote(0), "");
  const std::string_view text = out.view();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "time,source,destination,service,dpt,value,name,bytes\r\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
}

// --filter keeps the telegrams to its addresses, and --last writes one
// record per group address at the end: the last telegram, and a count.
TEST(TelegramRecordTest, FilterAndLastValues) {
  const AddressMap map = Map();
  RecordOptions options;
  options.filter = AddressFilter("1/2/4-5", AddressStyle::kThreeLevel);
  TelegramRecordWriter filtered(map, options);
  OutputBuffer out;
  filtered.Write(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), &out);
  filtered.Write(MakeTelegram(kWrite, 0x0A06, {1}), &out);
  filtered.Write(MakeOther(Frame::Kind::kAcknowledge, "ack"), &out);
  filtered.Write(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}, false, false),
                 &out);
  EXPECT_EQ(out.view(),
            "-\t1.1.4\t1/2/5\twrite\t9.001\t21.00 °C\tLiving room\n");

  options.filter = AddressFilter();
  options.last = true;
  TelegramRecordWriter last(map, options);
  out.clear();
  TelegramRecord later = MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1B});
  later.time = "2026-12-24T10:00:00.000+01:00";
  last.Write(MakeTelegram(kWrite, 0x0A06, {1}), &out);
  last.Write(MakeTelegram(kWrite, 0x0A05, {0x0C, 0x1A}), &out);
  last.Write(MakeTelegram(Telegram::Service::kRead, 0x0A04, {}), &out);
  last.Write(later, &out);
  // A read counts, but the value stays the last one seen.
  last.Write(MakeTelegram(Telegram::Service::kRead, 0x0A05, {}), &out);
  last.Write(MakeOther(Frame::Kind::kAcknowledge, "ack"), &out);
  EXPECT_EQ(out.view(), "");
  last.End(&out);
  EXPECT_EQ(out.view(),
            "-\t1.1.4\t1/2/4\tread\t1.001\t-\t-\t1\n"
            "2026-12-24T10:00:00.000+01:00\t1.1.4\t1/2/5\twrite\t9.001\t"
            "21.02 °C\tLiving room\t3\n"
            "-\t1.1.4\t1/2/6\twrite\t-\t01\tnot in the catalogue\t1\n");
}

}  // namespace
}  // namespace morvane_value
