// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the three kinds of recordings.

#include "telegrams/recording.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "errors.h"
#include "text/hex.h"
#include "text/words.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

constexpr std::string_view kBusmonMark = "L_Busmon:";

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

// Collects the Telegram elements of a CommunicationLog.
class RecordingReader::XmlReader : public XmlHandler {
 public:
  explicit XmlReader(std::deque<RawRecord>& pending) : _pending(pending) {}

  void StartElement(std::string_view name, const char** attributes) override {
    if (name != "Telegram") return;
    RawRecord record;
    record.number = ++_count;
    record.cemi = true;
    if (const char* time = FindAttribute(attributes, "Timestamp")) {
      record.time = time;
    }
    const char* raw = FindAttribute(attributes, "RawData");
    if (raw == nullptr) {
      record.error = "Telegram has no RawData";
    } else {
      ParseHex(raw, record);
    }
    _pending.push_back(std::move(record));
  }

 private:
  std::deque<RawRecord>& _pending;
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
  _chunk.resize(64 * 1024);
  if (_xml) {
    _reader = std::make_unique<XmlReader>(_pending);
    _stream = std::make_unique<XmlStream>(*_reader);
    _stream->Feed(skipped.data(), skipped.size(), false);
  }
}

RecordingReader::~RecordingReader() = default;

bool RecordingReader::Next(RawRecord& record) {
  return _xml ? NextXml(record) : NextLine(record);
}

bool RecordingReader::NextXml(RawRecord& record) {
  while (_pending.empty()) {
    if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
    if (_xml_done) return false;
    const std::size_t n = ReadSome(_in, _chunk.data(), _chunk.size());
    _xml_done = n == 0;
    try {
      _stream->Feed(_chunk.data(), n, _xml_done);
    } catch (const DataError&) {
      // The records before the fault come first.
      _failure = std::current_exception();
      _xml_done = true;
    }
  }
  record = std::move(_pending.front());
  _pending.pop_front();
  return true;
}

bool RecordingReader::HasBuffered() const {
  return !_pending.empty() ||
         std::memchr(_chunk.data() + _begin, '\n', _end - _begin) != nullptr;
}

bool RecordingReader::NextRawLine(std::string_view& line) {
  for (;;) {
    const char* start = _chunk.data() + _begin;
    const std::size_t held = _end - _begin;
    if (const void* newline = std::memchr(start, '\n', held)) {
      line = std::string_view(start, static_cast<const char*>(newline) - start);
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
      continue;
    }
    std::memmove(_chunk.data(), start, held);
    _begin = 0;
    _end = held;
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
      record.time = std::string(TrimBlanks(line.substr(0, mark)));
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
