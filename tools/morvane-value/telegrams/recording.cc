// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the three kinds of recordings.

#include "telegrams/recording.h"

#include <exception>
#include <utility>

#include "errors.h"
#include "telegrams/frame_hex.h"
#include "text/words.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

constexpr std::string_view kBusmonMark = "L_Busmon:";

void ParseHex(std::string_view text, RawRecord& record) {
  if (!ParseFrameHex(text, record.bytes, record.error)) record.bytes.clear();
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
  if (_xml) {
    _reader = std::make_unique<XmlReader>(_pending);
    _stream = std::make_unique<XmlStream>(*_reader);
    _chunk.resize(64 * 1024);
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
    _in.read(_chunk.data(), static_cast<std::streamsize>(_chunk.size()));
    const std::size_t n = static_cast<std::size_t>(_in.gcount());
    if (_in.bad()) throw DataError("cannot read the recording");
    const bool last = n < _chunk.size();
    _xml_done = last;
    try {
      _stream->Feed(_chunk.data(), n, last);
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

bool RecordingReader::NextLine(RawRecord& record) {
  while (std::getline(_in, _text)) {
    ++_line;
    std::string_view line(_text);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#' || IsDateLine(line)) continue;
    record.number = _line;
    record.time.clear();
    record.error.clear();
    record.cemi = false;
    const std::size_t mark = line.find(kBusmonMark);
    if (mark != std::string_view::npos) {
      record.time = std::string(TrimBlanks(line.substr(0, mark)));
      std::string_view hex = line.substr(mark + kBusmonMark.size());
      hex = hex.substr(0, hex.find(':'));
      ParseHex(hex, record);
    } else {
      ParseHex(line, record);
    }
    return true;
  }
  if (_in.bad()) throw DataError("cannot read the recording");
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
