// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the readers of morvane-value's log command on hostile bytes.
// The first byte chooses what the rest is:
//   0: a frame (cEMI or TP1). An accepted group read, write or response is
//      written back as a TP1 frame and must read back to the same telegram;
//      a value carried in the APCI is one byte below 64.
//   1: a recording (knxd text, frame hex lines or ETS XML). Every record
//      is read and written as a text and a JSON line with a map that gives
//      addresses types of every size; only DataError may be thrown, and no
//      line carries a control character but its tabs and its newline.
//   2: a CSV map; only DataError may be thrown.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "projects/csv_map.h"
#include "records/telegram_output.h"
#include "telegrams/frame.h"
#include "telegrams/recording.h"
#include "text/errors.h"
#include "text/output_buffer.h"

namespace {

using morvane_fuzz::Hex;
using morvane_value::AddressMap;
using morvane_value::DataError;
using morvane_value::Frame;
using morvane_value::OutputBuffer;
using morvane_value::RecordForm;
using morvane_value::Telegram;

std::vector<unsigned char> Tp1Frame(const Telegram& t) {
  std::vector<unsigned char> apdu;
  const unsigned int apci = t.service == Telegram::Service::kRead       ? 0
                            : t.service == Telegram::Service::kResponse ? 1
                                                                        : 2;
  apdu.push_back(static_cast<unsigned char>(apci >> 2));
  apdu.push_back(static_cast<unsigned char>((apci & 3) << 6 |
                                            (t.value_in_apci ? t.data[0] : 0)));
  if (!t.value_in_apci) apdu.insert(apdu.end(), t.data.begin(), t.data.end());
  std::vector<unsigned char> frame;
  const bool standard = apdu.size() <= 16;
  if (standard) {
    frame = {0xBC,
             static_cast<unsigned char>(t.source >> 8),
             static_cast<unsigned char>(t.source),
             static_cast<unsigned char>(t.destination >> 8),
             static_cast<unsigned char>(t.destination),
             static_cast<unsigned char>((t.group ? 0x80 : 0) | 0x60 |
                                        (apdu.size() - 1))};
  } else {
    frame = {0x3C,
             static_cast<unsigned char>((t.group ? 0x80 : 0) | 0x60),
             static_cast<unsigned char>(t.source >> 8),
             static_cast<unsigned char>(t.source),
             static_cast<unsigned char>(t.destination >> 8),
             static_cast<unsigned char>(t.destination),
             static_cast<unsigned char>(apdu.size() - 1)};
  }
  frame.insert(frame.end(), apdu.begin(), apdu.end());
  unsigned char check = 0;
  for (unsigned char b : frame) check ^= b;
  frame.push_back(static_cast<unsigned char>(~check));
  return frame;
}

void CheckFrame(const unsigned char* data, std::size_t size) {
  Frame frame;
  std::string error;
  if (!morvane_value::ParseAnyFrame(data, size, &frame, &error)) {
    FUZZ_CHECK(!error.empty(), "refused without a message");
    return;
  }
  if (frame.kind != Frame::Kind::kTelegram) return;
  const Telegram& t = frame.telegram;
  if (t.value_in_apci) {
    FUZZ_CHECK(t.data.size() == 1 && t.data[0] < 64, "APCI value %s",
               Hex(t.data.ToVector()).c_str());
    FUZZ_CHECK(t.service == Telegram::Service::kWrite ||
                   t.service == Telegram::Service::kResponse,
               "APCI value in a %s", ServiceName(t.service));
  }
  if (t.service == Telegram::Service::kOther ||
      (t.service == Telegram::Service::kRead && !t.data.empty()) ||
      t.data.size() > 253) {
    return;
  }
  const std::vector<unsigned char> again = Tp1Frame(t);
  Frame back;
  FUZZ_CHECK(
      morvane_value::ParseTp1Frame(again.data(), again.size(), &back, &error),
      "%s written back as %s is refused: %s",
      Hex(std::vector<unsigned char>(data, data + size)).c_str(),
      Hex(again).c_str(), error.c_str());
  const Telegram& u = back.telegram;
  FUZZ_CHECK(u.source == t.source && u.destination == t.destination &&
                 u.group == t.group && u.service == t.service &&
                 u.value_in_apci == t.value_in_apci && u.data == t.data,
             "%s reads back differently from %s", Hex(again).c_str(),
             Hex(std::vector<unsigned char>(data, data + size)).c_str());
}

const AddressMap& TypedMap() {
  static const AddressMap map = [] {
    AddressMap m;
    // One address per group of types: bits, bytes, text, date and time.
    const char* types[] = {"1.001",  "2.001",  "3.007",  "4.001",  "5.001",
                           "6.001",  "7.001",  "9.001",  "10.001", "11.001",
                           "12.001", "13.001", "14.056", "16.000", "16.001",
                           "19.001", "99.001", ""};
    std::uint16_t raw = 0;
    for (const char* type : types) {
      m.Add(
          {raw++, type, morvane_value::DptSource::kMap, "name\x1b\t\xc2\x85"});
    }
    return m;
  }();
  return map;
}

// A line of text, JSON or CSV: one newline at its end (CRLF for CSV), a
// tab only between text columns, no other control character.
void CheckLine(const std::string& line, RecordForm form) {
  FUZZ_CHECK(!line.empty() && line.back() == '\n', "line without newline");
  const std::size_t end =
      line.size() - (form == RecordForm::kCsv && line.size() > 1 ? 2 : 1);
  FUZZ_CHECK(form != RecordForm::kCsv || line[end] == '\r',
             "CSV row without CRLF: %s", line.c_str());
  for (std::size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    FUZZ_CHECK(
        (c >= 0x20 && c != 0x7F) || (c == '\t' && form == RecordForm::kText),
        "control character 0x%02X in %s", c, line.c_str());
  }
}

void CheckRecording(const char* data, std::size_t size) {
  std::istringstream in(std::string(data, size));
  const RecordForm forms[] = {RecordForm::kText, RecordForm::kJson,
                              RecordForm::kCsv};
  std::vector<morvane_value::TelegramRecordWriter> writers;
  for (RecordForm form : forms) {
    morvane_value::RecordOptions options;
    options.form = form;
    writers.emplace_back(TypedMap(), options);
  }
  try {
    morvane_value::RecordingReader reader(in);
    morvane_value::RawRecord raw;
    morvane_value::TelegramRecord record;
    std::string error;
    unsigned long last = 0;
    while (reader.Next(&raw)) {
      FUZZ_CHECK(raw.number > last, "record %lu after %lu", raw.number, last);
      last = raw.number;
      if (!morvane_value::RecordingReader::ParseRecord(raw, &record.frame,
                                                       &error)) {
        continue;
      }
      record.number = raw.number;
      record.time = raw.time;
      // Destinations fall on the map's addresses often enough.
      record.frame.telegram.destination &= 0x1F;
      // Every telegram is one line, whether its bytes fit or not.
      for (std::size_t i = 0; i < writers.size(); ++i) {
        OutputBuffer line;
        writers[i].Write(record, &line);
        CheckLine(std::string(line.view()), forms[i]);
      }
    }
  } catch (const DataError&) {
  }
}

void CheckMap(const char* data, std::size_t size) {
  std::istringstream in(std::string(data, size));
  try {
    morvane_value::ReadCsvMap(in, "map");
  } catch (const DataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const unsigned char* rest = data + 1;
  const std::size_t n = size - 1;
  switch (data[0] % 3) {
    case 0:
      CheckFrame(rest, n);
      break;
    case 1:
      CheckRecording(reinterpret_cast<const char*>(rest), n);
      break;
    default:
      CheckMap(reinterpret_cast<const char*>(rest), n);
      break;
  }
  return 0;
}
