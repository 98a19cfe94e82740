// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the recording reader of morvane-value's log command on
// hostile ETS XML (its seeds are the ETS recordings of the tool's tests),
// the input taken as the whole recording. It is read twice: from a stream
// that has all of it at hand, as a file has, and from one that hands out a
// few bytes at a time with nothing more at hand, as a live pipe does. Both
// must give the same records and both end in an error or neither (how the
// XML is cut into pieces for expat changes nothing); only DataError may be
// thrown; the records of XML are numbered from 1 on, one after another
// (those of text, read when the input is no XML, by their lines); no error
// message or printed line carries a control character (but a line's tabs
// and its newline: a time as it stands in the XML is escaped there).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "records/telegram_output.h"
#include "telegrams/recording.h"
#include "text/errors.h"
#include "text/output_buffer.h"

namespace {

using morvane_value::DataError;
using morvane_value::OutputBuffer;
using morvane_value::RawRecord;
using morvane_value::RecordingReader;

// The bytes of a piece of memory, first the first bytes up to first, then
// at most piece of them at a time, with nothing more at hand (in_avail 0)
// once a piece is taken.
class PieceBuffer : public std::streambuf {
 public:
  PieceBuffer(const char* data, std::size_t size, std::size_t first,
              std::size_t piece)
      : _data(const_cast<char*>(data)), _size(size), _piece(piece) {
    setg(_data, _data, _data + (first < size ? first : size));
  }

 protected:
  int_type underflow() override {
    const std::size_t at = static_cast<std::size_t>(egptr() - _data);
    if (at == _size) return traits_type::eof();
    const std::size_t n = _size - at < _piece ? _size - at : _piece;
    setg(_data + at, _data + at, _data + at + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  char* _data;
  std::size_t _size, _piece;
};

bool HasControl(const std::string& text, bool tabs_allowed) {
  for (unsigned char c : text) {
    if ((c < 0x20 && !(tabs_allowed && c == '\t')) || c == 0x7F) return true;
  }
  return false;
}

// Every record as text, then whether an error ended the reading.
std::string ReadAll(std::istream& in) {
  static const morvane_value::AddressMap map = [] {
    morvane_value::AddressMap m;
    m.Add({0x0A04, "1.001", morvane_value::DptSource::kMap, "switch"});
    m.Add({0x0A05, "9.001", morvane_value::DptSource::kMap, "temperature"});
    m.Add({0x0A06, "16.001", morvane_value::DptSource::kMap, "text\x1b"});
    return m;
  }();
  morvane_value::TelegramRecordWriter writer(map,
                                             morvane_value::RecordOptions());
  std::string out;
  try {
    RecordingReader reader(in);
    RawRecord raw;
    morvane_value::TelegramRecord record;
    std::string error;
    unsigned long last = 0;
    while (reader.Next(&raw)) {
      // Telegram elements (cEMI) count one by one, lines of text with gaps.
      FUZZ_CHECK(raw.cemi ? raw.number == last + 1 : raw.number > last,
                 "record %lu after %lu", raw.number, last);
      last = raw.number;
      out += std::to_string(raw.number) + " " + raw.time + " " +
             morvane_fuzz::Hex(raw.bytes.ToVector()) + " " + raw.error + "\n";
      if (!RecordingReader::ParseRecord(raw, &record.frame, &error)) {
        FUZZ_CHECK(!error.empty() && !HasControl(error, false),
                   "record %lu refused without a clean message", raw.number);
        continue;
      }
      record.number = raw.number;
      record.time = raw.time;
      OutputBuffer written;
      writer.Write(record, &written);
      const std::string line(written.view());
      FUZZ_CHECK(!line.empty() && line.back() == '\n' &&
                     !HasControl(line.substr(0, line.size() - 1), true),
                 "bad line %s", line.c_str());
      out += line;
    }
  } catch (const DataError& e) {
    FUZZ_CHECK(!HasControl(e.what(), false), "control character in %s",
               e.what());
    // Its words may differ: expat names the fault by what it has seen of
    // it (an unfinished token is not yet "junk after document element").
    out += "error\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::istringstream whole(std::string(text, size));
  const std::string at_hand = ReadAll(whole);
  // The first piece holds the first two bytes after the blanks and a
  // byte-order mark, as a writer's first write holds the start of its first
  // record: UTF-16 is told apart by them when they are at hand together.
  std::size_t start = 0;
  for (unsigned marks = 0; start < size; ++start) {
    const unsigned char c = data[start];
    if (c == 0xEF || c == 0xBB || c == 0xBF) {
      if (++marks > 3) break;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      break;
    }
  }
  PieceBuffer pieces(text, size, start + 2, 1 + size % 61);
  std::istream piecewise(&pieces);
  const std::string piece_by_piece = ReadAll(piecewise);
  FUZZ_CHECK(at_hand == piece_by_piece, "read whole:\n%s\nread in pieces:\n%s",
             at_hand.c_str(), piece_by_piece.c_str());
  return 0;
}
