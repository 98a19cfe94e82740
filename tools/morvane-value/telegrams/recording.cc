// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the three kinds of recordings.

#include "telegrams/recording.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "text/errors.h"
#include "text/hex.h"
#include "text/words.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

constexpr std::string_view kBusmonMark = "L_Busmon:";
// What XML is read and parsed in at a time, at most.
constexpr std::size_t kXmlChunk = 256 * 1024;

void ParseHex(std::string_view text, RawRecord& record) {
  try {
    ParseHexPayload(text, &record.bytes);
  } catch (const DataError& e) {
    record.bytes.clear();
    record.error = e.what();
  }
}

// Up to size bytes of what in holds at hand, waiting only for the first
// (so that a live pipe is read as it comes); 0 at the end.
std::size_t ReadSome(std::istream& in, char* data, std::size_t size) {
  std::streambuf* buffer = in.rdbuf();
  if (buffer->sgetc() == std::char_traits<char>::eof()) return 0;
  const std::streamsize at_hand = buffer->in_avail();
  const std::streamsize wanted =
      std::min<std::streamsize>(at_hand > 0 ? at_hand : 1,
                                static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(buffer->sgetn(data, wanted));
}

// The line "2026-12-23 12:10:45.027" knxtool's *time monitors print first.
bool IsDateLine(std::string_view line) {
  if (line.size() < 19 || line[4] != '-' || line[7] != '-' || line[10] != ' ' ||
      line[13] != ':' || line[16] != ':') {
    return false;
  }
  return line.find_first_not_of("0123456789-:. ") == std::string_view::npos;
}

}  // namespace

// Collects the Telegram elements of a CommunicationLog into records that
// are reused from one chunk to the next, their strings and bytes swapped
// with the caller's: no allocation per record once the first chunks have
// been read.
class RecordingReader::XmlReader : public XmlHandler {
 public:
  void StartElement(std::string_view name, const char** attributes) override {
    if (name != "Telegram") return;
    if (_filled == _records.size()) _records.emplace_back();
    RawRecord& record = _records[_filled++];
    record.number = ++_count;
    record.cemi = true;
    record.error.clear();
    if (const char* time = FindAttribute(attributes, "Timestamp")) {
      record.time.assign(time);
    } else {
      record.time.clear();
    }
    const char* raw = FindAttribute(attributes, "RawData");
    if (raw == nullptr) {
      record.bytes.clear();
      record.error = "Telegram has no RawData";
    } else {
      ParseHex(raw, record);
    }
  }

  bool Empty() const { return _taken == _filled; }

  // The oldest record not taken; !Empty().
  void Take(RawRecord& out) {
    RawRecord& record = _records[_taken++];
    out.number = record.number;
    out.cemi = record.cemi;
    out.time.swap(record.time);
    out.bytes.swap(record.bytes);
    out.error.swap(record.error);
    if (_taken == _filled) _taken = _filled = 0;
  }

 private:
  std::vector<RawRecord> _records;  // [_taken, _filled) not yet taken
  std::size_t _taken = 0, _filled = 0;
  unsigned long _count = 0;
};

RecordingReader::RecordingReader(std::istream& in) : _in(in) {
  // Told apart by the first character after blanks and a byte-order mark:
  // XML starts with '<'. What is skipped here is fed to the XML parser, or
  // counted as lines of a text recording.
  std::string skipped;
  for (int c = _in.peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
                           ((c == 0xEF || c == 0xBB || c == 0xBF) && skipped.size() < 3);
       c = _in.peek()) {
    skipped += static_cast<char>(_in.get());
    if (c == '\n') ++_line;
  }
  _xml = _in.peek() == '<';
  if (_xml) {
    _reader = std::make_unique<XmlReader>();
    _stream = std::make_unique<XmlStream>(*_reader);
    _stream->Feed(skipped.data(), skipped.size(), false);
  } else {
    _chunk.resize(64 * 1024);
  }
}

RecordingReader::~RecordingReader() = default;

bool RecordingReader::Next(RawRecord& record) {
  return _xml ? NextXml(record) : NextLine(record);
}

bool RecordingReader::NextXml(RawRecord& record) {
  while (_reader->Empty()) {
    if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
    if (_xml_done) return false;
    try {
      // Read straight into expat's buffer.
      const std::size_t n =
          ReadSome(_in, _stream->Buffer(kXmlChunk), kXmlChunk);
      _xml_done = n == 0;
      _stream->FeedBuffer(n, _xml_done);
    } catch (const DataError&) {
      // The records before the fault come first.
      _failure = std::current_exception();
      _xml_done = true;
    }
  }
  _reader->Take(record);
  return true;
}

bool RecordingReader::HasBuffered() const {
  if (_reader) return !_reader->Empty();
  return FindNewline() != nullptr;
}

const char* RecordingReader::FindNewline() const {
  // Looked for once per line: by HasBuffered and then by NextRawLine.
  if (_newline_begin != _begin || _newline_end != _end) {
    _newline_begin = _begin;
    _newline_end = _end;
    _newline = static_cast<const char*>(
        std::memchr(_chunk.data() + _begin, '\n', _end - _begin));
  }
  return _newline;
}

bool RecordingReader::NextRawLine(std::string_view& line) {
  for (;;) {
    const char* start = _chunk.data() + _begin;
    const std::size_t held = _end - _begin;
    if (const char* newline = FindNewline()) {
      line = std::string_view(start, static_cast<std::size_t>(newline - start));
      _begin += line.size() + 1;
      return true;
    }
    if (_eof) {
      if (held == 0) return false;
      line = std::string_view(start, held);
      _begin = _end;
      return true;
    }
    if (held == _chunk.size()) {
      // A line longer than the buffer: dropped up to its end.
      _overlong = true;
      _begin = _end = 0;
      ForgetNewline();
      continue;
    }
    std::memmove(_chunk.data(), start, held);
    _begin = 0;
    _end = held;
    ForgetNewline();
    const std::size_t n = ReadSome(_in, _chunk.data() + _end, _chunk.size() - _end);
    if (n == 0) _eof = true;
    _end += n;
  }
}

bool RecordingReader::NextLine(RawRecord& record) {
  std::string_view line;
  while (NextRawLine(line)) {
    ++_line;
    record.number = _line;
    record.time.clear();
    record.error.clear();
    record.cemi = false;
    if (_overlong) {
      _overlong = false;
      record.bytes.clear();
      record.error = "line longer than " + std::to_string(_chunk.size() / 1024) +
                     " KiB";
      return true;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#' || IsDateLine(line)) continue;
    const std::size_t mark = line.find(kBusmonMark);
    if (mark != std::string_view::npos) {
      record.time.assign(TrimBlanks(line.substr(0, mark)));
      std::string_view hex = line.substr(mark + kBusmonMark.size());
      ParseHex(TrimBlanks(hex.substr(0, hex.find(':'))), record);
    } else {
      ParseHex(line, record);
    }
    return true;
  }
  return false;
}

bool RecordingReader::ParseRecord(const RawRecord& record, Frame& frame,
                                  std::string& error) {
  if (!record.error.empty()) {
    error = record.error;
    return false;
  }
  return record.cemi
             ? ParseCemiFrame(record.bytes.data(), record.bytes.size(), frame, error)
             : ParseAnyFrame(record.bytes.data(), record.bytes.size(), frame, error);
}

}  // namespace morvane_value
