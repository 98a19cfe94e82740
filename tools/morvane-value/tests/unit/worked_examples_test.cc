// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Exact bytes, text and JSON of a few worked examples per family, beside
// the round trips: a consistent mistake in both directions (a byte order,
// a bit position) passes a round trip but not these.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "text/errors.h"
#include "formats/codec.h"
#include "formats/payload.h"
#include "gtest/gtest.h"
#include "support/expect_throw_msg.h"
#include "hex_bytes.h"

namespace morvane_value {
namespace {

std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string out;
  AppendHex(bytes.data(), bytes.size(), &out);
  return out;
}

// The text decode prints for payload as type.
std::string DecodedText(const DatapointType& type,
                        const std::vector<unsigned char>& payload) {
  std::string text;
  AppendValueText(type, DecodeValue(type, payload.data(), payload.size()),
                  &text);
  return text;
}

const DatapointType& Type(const char* id) {
  const DatapointType* type = FindDatapointType(id);
  EXPECT_NE(type, nullptr) << id;
  return *type;
}

TEST(WorkedExamplesTest, DecodeAndEncode) {
  static const struct {
    const char* dpt;
    const char* payload;
    const char* text;
    const char* json;
  } kCases[] = {
      {"1.100", "01", "heating", "true"},
      {"2.001", "03", "1 on", R"({"control":true,"value":true})"},
      {"3.007", "0B", "increase 3", R"({"control":true,"stepcode":3})"},
      {"5.001", "80", "50.2 %", "50.2"},
      {"6.020", "8A", "A=true B=false C=false D=false E=true mode=1",
       R"({"A":true,"B":false,"C":false,"D":false,"E":true,"mode":"1"})"},
      {"7.003", "01 2C", "3000 ms", "3000"},
      {"7.600", "0A 8C", "2700 K", "2700"},
      {"8.010", "FF 38", "-2 %", "-2"},
      {"8.010", "04 D2", "12.34 %", "12.34"},
      {"9.001", "0C 1A", "21.00 °C", "21.0"},
      {"13.002", "00 01 E2 40", "12.3456 m³/h", "12.3456"},
      {"14.080", "41 A4 00 00", "20.5 VA", "20.5"},
      {"15.000", "12 34 56 A5",
       "code=123456 error=true permission=false rightToLeft=true "
       "encrypted=false index=5",
       R"({"code":123456,"error":true,"permission":false,"rightToLeft":true,)"
       R"("encrypted":false,"index":5})"},
      {"17.001", "3F", "63", "63"},
      {"18.001", "85", "control=learn scene=5",
       R"({"control":"learn","scene":5})"},
      {"20.102", "01", "comfort", R"("comfort")"},
      {"20.102", "07", "reserved 7", "7"},
      {"21.001", "0A", "fault, inAlarm",
       R"({"outOfService":false,"fault":true,"overridden":false,)"
       R"("inAlarm":true,"alarmUnacknowledged":false})"},
      {"21.001", "00", "none",
       R"({"outOfService":false,"fault":false,"overridden":false,)"
       R"("inAlarm":false,"alarmUnacknowledged":false})"},
      {"23.001", "02", "off/on", R"("off/on")"},
      {"26.001", "45", "inactive=true scene=5",
       R"({"inactive":true,"scene":5})"},
      {"28.001", "48 C3 A4 00", "Hä", R"("Hä")"},
      {"29.010", "FF FF FF FF FF FF FF FE", "-2 Wh", "-2"},
      {"29.010", "7F FF FF FF FF FF FF FF", "9223372036854775807 Wh",
       "9223372036854775807"},
      {"232.600", "FF 80 00", "red=255 green=128 blue=0",
       R"({"red":255,"green":128,"blue":0})"},
      {"235.001", "FF FF FF FE 05 02",
       "energy=-2Wh tariff=5 tariffInvalid=true energyInvalid=false",
       R"({"energy":-2,"tariff":5,"tariffInvalid":true,"energyInvalid":false})"},
      {"237.600", "04 C5",
       "convertorError=true ballastFailure=false lampFailure=false read=true "
       "groupAddress=true address=5",
       R"({"convertorError":true,"ballastFailure":false,"lampFailure":false,)"
       R"("read":true,"groupAddress":true,"address":5})"},
      {"242.600", "FF FF 00 00 FF 02",
       "x=1 y=0 brightness=100% colourValid=true brightnessValid=false",
       R"({"x":1,"y":0,"brightness":100,"colourValid":true,)"
       R"("brightnessValid":false})"},
      {"249.600", "00 0A 0A 8C 80 07",
       "duration=1000ms colourTemperature=2700K brightness=50.2% "
       "durationValid=true colourTemperatureValid=true brightnessValid=true",
       R"({"duration":1000,"colourTemperature":2700,"brightness":50.2,)"
       R"("durationValid":true,"colourTemperatureValid":true,)"
       R"("brightnessValid":true})"},
      {"250.600", "0B 01 03",
       "colourTemperature=+3 brightness=-1 colourTemperatureValid=true "
       "brightnessValid=true",
       R"({"colourTemperature":{"control":true,"stepcode":3},)"
       R"("brightness":{"control":false,"stepcode":1},)"
       R"("colourTemperatureValid":true,"brightnessValid":true})"},
      {"251.600", "FF 00 80 00 00 09",
       "red=100% green=0% blue=50.2% white=0% redValid=true greenValid=false "
       "blueValid=false whiteValid=true",
       R"({"red":100,"green":0,"blue":50.2,"white":0,"redValid":true,)"
       R"("greenValid":false,"blueValid":false,"whiteValid":true})"},
      {"243.600", "00 0A 50 00 40 00 80 03",
       "duration=1000ms y=0.3125 x=0.25 brightness=50.2% colourValid=true "
       "brightnessValid=true",
       R"({"duration":1000,"y":0.3125,"x":0.25,"brightness":50.2,)"
       R"("colourValid":true,"brightnessValid":true})"},
      {"253.600", "0B 01 00 05",
       "x=+3 y=-1 brightness=-0 xValid=true yValid=false brightnessValid=true",
       R"({"x":{"control":true,"stepcode":3},"y":{"control":false,"stepcode":1},)"
       R"("brightness":{"control":false,"stepcode":0},"xValid":true,)"
       R"("yValid":false,"brightnessValid":true})"},
      {"254.600", "09 00 0F", "red=+1 green=-0 blue=+7",
       R"({"red":{"control":true,"stepcode":1},)"
       R"("green":{"control":false,"stepcode":0},)"
       R"("blue":{"control":true,"stepcode":7}})"},
      // 19.001: a part its flag marks unused is null while its bits are
      // zero, and shown as stored otherwise.
      {"19.001", "00 00 00 00 00 00 1A 00", "NY ND NT",
       R"({"year":null,"month":null,"dayOfMonth":null,"hour":null,)"
       R"("minutes":null,"seconds":null,"dayOfWeek":null,"fault":false,)"
       R"("workingDay":false,"noWorkingDay":false,"noYear":true,)"
       R"("noDate":true,"noDayOfWeek":false,"noTime":true,)"
       R"("summerTime":false,"clockQuality":false})"},
      {"19.001", "7B 01 01 1F 3F 3F 02 00", "2023-01-01T31:63:63 NT",
       R"({"year":2023,"month":1,"dayOfMonth":1,"hour":31,"minutes":63,)"
       R"("seconds":63,"dayOfWeek":null,"fault":false,"workingDay":false,)"
       R"("noWorkingDay":false,"noYear":false,"noDate":false,)"
       R"("noDayOfWeek":false,"noTime":true,"summerTime":false,)"
       R"("clockQuality":false})"},
      {"19.001", "00 0C 18 52 2D 00 11 80",
       "12-24T18:45:00 Tuesday NY SUTI CLQ",
       R"({"year":null,"month":12,"dayOfMonth":24,"hour":18,"minutes":45,)"
       R"("seconds":0,"dayOfWeek":"Tuesday","fault":false,)"
       R"("workingDay":false,"noWorkingDay":false,"noYear":true,)"
       R"("noDate":false,"noDayOfWeek":false,"noTime":false,)"
       R"("summerTime":true,"clockQuality":true})"},
      // F8 01, the word -670760 encodes to, is read as that bound.
      {"9.002", "F8 01", "-670760.00 K", "-670760.0"},
  };
  // One reader for every payload, as decode and log read them.
  PayloadReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.payload);
    const DatapointType& type = Type(c.dpt);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    const Value value = reader.Decode(type, payload.data(), payload.size());
    std::string text, json;
    AppendValueText(type, value, &text);
    AppendValueJson(type, value, &json);
    EXPECT_EQ(c.text, text);
    EXPECT_EQ(c.json, json);
    EXPECT_EQ(Hex(payload), Hex(EncodePayload(type, c.text)));
  }
}

TEST(WorkedExamplesTest, EncodeTakesNamesCodesAndUnits) {
  static const struct {
    const char* dpt;
    const char* value;
    const char* payload;
  } kCases[] = {
      {"20.102", "Economy", "03"},
      {"20.102", "3", "03"},
      {"20.102", "reserved 9", "09"},
      {"9.001", "21 °C", "0C 1A"},
      {"9.001", "21°C", "0C 1A"},
      {"7.003", "3004 ms", "01 2C"},
      {"5.001", "100", "FF"},
      {"21.001", "inAlarm, fault", "0A"},
      {"232.600", "BLUE=1 red=2 green=3", "02 03 01"},
      {"251.600",
       "red=50.2 green=0% blue=0 white=100% redValid=1 "
       "greenValid=0 blueValid=0 whiteValid=1",
       "80 00 00 FF 00 09"},
      {"16.000", "A\\x1B\\\\", "41 1B 5C 00 00 00 00 00 00 00 00 00 00 00"},
      {"28.001", "", "00"},
      {"14.056", "inf", "7F 80 00 00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.value);
    EXPECT_EQ(c.payload, Hex(EncodePayload(Type(c.dpt), c.value)));
  }
}

// 19.001 with parts its flags mark unused: the text leaves out a part whose
// bits are zero, keeps the flag words, and writes the other unused parts as
// stored, unchecked; encode gives the very same bytes back.
TEST(WorkedExamplesTest, DateTimeWithUnusedParts) {
  static const struct {
    const char* payload;
    const char* text;
  } kCases[] = {
      // Months and days of zero, as devices send them with ND.
      {"7B 00 00 00 00 00 08 00", "2023T00:00:00 ND"},
      {"71 00 00 12 2D 00 08 00", "2013T18:45:00 ND"},
      // Year bits zero (1900) with NY; a year that is not zero is kept.
      {"00 0C 18 12 2D 00 10 00", "12-24T18:45:00 NY"},
      {"71 0C 18 12 2D 00 10 00", "2013-12-24T18:45:00 NY"},
      // Without its year, 29 February may be meant; 2013 and 1900 are no
      // leap years.
      {"00 02 1D 12 2D 00 10 00", "02-29T18:45:00 NY"},
      {"71 02 1D 12 2D 00 10 00", "2013-02-29T18:45:00 NY"},
      // Time bits zero with NT, or anything within their bits.
      {"71 0C 18 00 00 00 02 00", "2013-12-24 NT"},
      {"7B 01 01 1F 3F 3F 02 00", "2023-01-01T31:63:63 NT"},
      {"71 0C 18 00 00 01 02 00", "2013-12-24T00:00:01 NT"},
      // Month and day within their bits with ND, a year alone with NY and
      // ND, nothing but a time.
      {"71 0F 1F 12 2D 00 08 00", "2013-15-31T18:45:00 ND"},
      {"00 00 05 12 2D 00 18 00", "00-05T18:45:00 NY ND"},
      {"7B 00 00 00 00 00 1A 00", "2023 NY ND NT"},
      {"00 00 00 12 2D 00 18 00", "18:45:00 NY ND"},
      // Nothing left but the day and the flags.
      {"00 00 00 00 00 00 1A 00", "NY ND NT"},
      {"00 00 00 40 00 00 9E 80", "Tuesday F NY ND NDoW NT CLQ"},
      // NDoW: the day's bits as stored.
      {"71 0C 18 F2 2D 00 04 00", "2013-12-24T18:45:00 Sunday NDoW"},
      {"71 0C 18 12 2D 00 04 00", "2013-12-24T18:45:00 NDoW"},
      // The other parts are still checked as ever: 24:00:00 is the end of
      // a day.
      {"00 0C 18 18 00 00 10 00", "12-24T24:00:00 NY"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    EXPECT_EQ(c.text, DecodedText(type, payload));
    EXPECT_EQ(c.payload, Hex(EncodePayload(type, c.text)));
  }
}

// What encode takes for a 19.001 part its flags mark unused, beside what
// decode prints: the full form, a part left out, fields within their bits.
TEST(WorkedExamplesTest, DateTimeEncodeTakesUnusedParts) {
  static const struct {
    const char* value;
    const char* payload;
  } kCases[] = {
      {"1900-12-24T18:45:00 NY", "00 0C 18 12 2D 00 10 00"},
      {"2013-00-00T18:45:00 ND", "71 00 00 12 2D 00 08 00"},
      {"2013-12-24T00:00:00 NT", "71 0C 18 00 00 00 02 00"},
      {"2013-12-24 31:63:63 NT", "71 0C 18 1F 3F 3F 02 00"},
      {"T18:45:00 ny nd", "00 00 00 12 2D 00 18 00"},
      {"2013-12-24T NT", "71 0C 18 00 00 00 02 00"},
      {"2-29T0:0:0 NY", "00 02 1D 00 00 00 10 00"},
      {"2013-02-30T00:00:00 ND", "71 02 1E 00 00 00 08 00"},
      {"Monday NY ND NT", "00 00 00 20 00 00 1A 00"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.payload, Hex(EncodePayload(type, c.value)));
  }
}

TEST(WorkedExamplesTest, DateTimeEncodeRefusals) {
  static const struct {
    const char* value;
    const char* message;
  } kCases[] = {
      {"12-24T18:45:00",
       "no year in '12-24T18:45:00' (a date without its year needs the flag "
       "NY)"},
      {"12-24T18:45:00 ND",
       "no year in '12-24T18:45:00 ND' (a date without its year needs the "
       "flag NY)"},
      {"2013T18:45:00 NY",
       "no month and day in '2013T18:45:00 NY' (a date without them needs "
       "the flag ND)"},
      {"18:45:00 NY",
       "no month and day in '18:45:00 NY' (a date without them needs the "
       "flag ND)"},
      {"18:45:00", "no date in '18:45:00' (expected YYYY-MM-DDTHH:MM:SS)"},
      {"Monday NT", "no date in 'Monday NT' (expected YYYY-MM-DDTHH:MM:SS)"},
      {"2013-12-24 NY",
       "no time in '2013-12-24 NY' (expected YYYY-MM-DDTHH:MM:SS)"},
      // Unused fields still have to fit their bits.
      {"2013-12-24T32:00:00 NT", "hour 32 is out of range (0 to 31)"},
      {"2013-12-24T00:64:00 NT", "minutes 64 is out of range (0 to 63)"},
      {"2013-16-01T00:00:00 ND", "month 16 is out of range (0 to 15)"},
      {"2013-01-32T00:00:00 ND", "day 32 is out of range (0 to 31)"},
      {"1899-12-24T18:45:00 NY",
       "year 1899 is out of range for 19.001 (1900 to 2155)"},
      {"1899 ND NT", "year 1899 is out of range for 19.001 (1900 to 2155)"},
      // The parts in use are checked as ever.
      {"02-30T00:00:00 NY", "impossible date '02-30'"},
      {"2013-02-29T00:00:00", "impossible date '2013-02-29'"},
      {"2013-02-29T24:00:01 NY", "impossible time '24:00:01'"},
      {"13-01T00:00:00 NY", "impossible date '13-01'"},
      {"2013-12T00:00:00 NY", "'2013-12' is not a date YYYY-MM-DD"},
      {"2013-12-24 XYZ NT", "'XYZ' is not a time HH:MM:SS"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_THROW_MSG(EncodePayload(type, c.value), DataError, c.message);
  }
}

// The 9.x subtypes whose KNX range starts at -670760: encode refuses what
// lies below, -670760 itself encodes as F8 01 and that word decodes as
// -670760; F8 00 is refused. The types that take the whole float keep it.
TEST(WorkedExamplesTest, Float16LowerBoundOfKnxRange) {
  static const char* const kBounded[] = {"9.002", "9.003", "9.009", "9.010",
                                         "9.011", "9.020", "9.021", "9.022",
                                         "9.023", "9.024", "9.025"};
  for (const char* id : kBounded) {
    SCOPED_TRACE(id);
    const DatapointType& type = Type(id);
    EXPECT_EQ("F8 01", Hex(EncodePayload(type, "-670760")));
    EXPECT_EQ("F8 02", Hex(EncodePayload(type, "-670433.28")));
    const std::vector<unsigned char> bound = Bytes("F8 01");
    const std::string text =
        DecodedText(type, bound);
    EXPECT_EQ("-670760.00", text.substr(0, text.find(' ')));
    EXPECT_EQ("F8 01", Hex(EncodePayload(type, text)));
    for (const char* below : {"-670760.01", "-670760.96", "-671088.64"}) {
      EXPECT_THROW_MSG(EncodePayload(type, below), DataError,
                       std::string("'") + below + "' is out of range for " +
                           id + " (-670760 to 670433.28)");
    }
    const std::vector<unsigned char> lowest = Bytes("F8 00");
    EXPECT_THROW_MSG(DecodeValue(type, lowest.data(), lowest.size()),
                     DataError,
                     std::string("value -671088.64 is out of range for ") + id +
                         " (-670760 to 670433.28)");
  }
  for (const char* id : {"9", "9.026"}) {
    SCOPED_TRACE(id);
    const DatapointType& type = Type(id);
    EXPECT_EQ("F8 00", Hex(EncodePayload(type, "-671088.64")));
    const std::vector<unsigned char> word = Bytes("F8 01");
    EXPECT_EQ("-670760.96",
              DecodedText(type, word).substr(0, 10));
  }
}

TEST(WorkedExamplesTest, DecodeRefusesWhatEncodeWouldRefuse) {
  static const struct {
    const char* dpt;
    const char* payload;
    const char* message;
  } kCases[] = {
      {"11.001", "01 0D 0A", "month 13 is out of range (1 to 12)"},
      {"11.001", "1E 02 0A", "day 30 does not exist in 2010-02"},
      {"10.001", "19 00 00", "hour 25 is out of range (0 to 23)"},
      {"19.001", "71 0C 18 12 3C 00 00 00",
       "minutes 60 is out of range (0 to 59)"},
      // A flag spares only its own part of 19.001.
      {"19.001", "71 00 00 1F 3F 3F 1C 00",
       "hour 31 is out of range (0 to 23)"},
      {"19.001", "00 00 00 00 00 00 16 00",
       "month 0 is out of range (1 to 12)"},
      {"19.001", "00 02 1E 00 00 00 10 00",
       "day 30 does not exist in month 2 of any year"},
      {"19.001", "71 02 1D 00 00 00 00 00", "day 29 does not exist in 2013-02"},
      {"19.001", "71 0C 18 18 00 01 18 00",
       "hour 24 is out of range (0 to 23)"},
      {"5.006", "FF", "value 255 is out of range for 5.006 (0 to 254)"},
      {"9.001", "F8 00",
       "value -671088.64 is out of range for 9.001 (-273 to 670433.28)"},
      {"17.001", "40", "value 64 is out of range for 17.001 (0 to 63)"},
      {"6.020", "03", "field mode of 6.020: code 3 is reserved"},
      {"15.000", "A0 00 00 00", "field code of 15.000: a digit is not decimal"},
      {"235.001", "00 00 00 00 FF 00",
       "field tariff of 235.001: 255 is out of range (0 to 254)"},
      {"21.001", "80", "bit 7 is set but reserved in 21.001"},
      {"1.001", "03", "payload has bits set above the 1 bit of 1.001"},
      {"3.007", "10", "payload has bits set above the 4 bits of 3.007"},
      {"28.001", "48 FF 00", "invalid UTF-8 at byte 2 (0xFF)"},
      {"28.001", "48 49",
       "the payload of 28.001 does not end with the byte 0x00"},
      {"28.001", "48 00 49 00", "2 bytes after the terminating 0x00 of 28.001"},
      {"16.000", "E4 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "byte 0xE4 is not ASCII"},
      {"9.001", "0C", "payload of 1 byte; 9.001 takes 2 bytes"},
      {"20.102", "01 02", "payload of 2 bytes; 20.102 takes 1 byte"},
  };
  PayloadReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.payload);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    EXPECT_THROW_MSG(DecodeValue(Type(c.dpt), payload.data(), payload.size()),
                     DataError, c.message);
    EXPECT_THROW_MSG(reader.Decode(Type(c.dpt), payload.data(), payload.size()),
                     DataError, c.message);
  }
}

TEST(WorkedExamplesTest, PayloadBits) {
  EXPECT_EQ(1u, PayloadBits(Type("1.001")));
  EXPECT_EQ(2u, PayloadBits(Type("2.001")));
  EXPECT_EQ(4u, PayloadBits(Type("3.007")));
  EXPECT_EQ(2u, PayloadBits(Type("23.001")));
  EXPECT_EQ(16u, PayloadBits(Type("9.001")));
  EXPECT_EQ(48u, PayloadBits(Type("251.600")));
  EXPECT_EQ(0u, PayloadBits(Type("28.001")));
}

}  // namespace
}  // namespace morvane_value
