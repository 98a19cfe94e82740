// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text recordings: read through a 64 KiB buffer of their own, a record per
// line. Blank lines and # comments are no records; any other line is
// offered to the line formats in turn, so one recording may mix them. A
// first record line that is of none of them (not even frame hex) makes the
// recording one of a format the tool does not know: refused as a whole,
// rather than as a bad record on every line.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "telegrams/recording_format.h"
#include "text/errors.h"
#include "text/words.h"

namespace morvane_value {
namespace {

// Asked in order; the last takes any line.
const LineFormat* const kLineFormats[] = {
    &kKnxdBusMonitorLine,
    &kGroupListenLine,
    &kFrameHexLine,
};

std::string UnknownFormat(unsigned long line) {
  std::string message = "line " + std::to_string(line) +
                        " is of no recording format morvane-value reads: "
                        "ETS group or bus monitor exports (CommunicationLog "
                        "XML)";
  for (const LineFormat* format : kLineFormats) {
    message += format == &kFrameHexLine ? " and " : ", ";
    message += format->name;
  }
  return message;
}

constexpr std::size_t kLineBuffer = 64 * 1024;

class LineSource final : public RecordSource {
 public:
  LineSource(std::istream& in, const std::string& skipped)
      : _in(in), _chunk(kLineBuffer) {
    // The blanks before the first character count as lines.
    for (char c : skipped) {
      if (c == '\n') ++_line;
    }
  }

  bool Next(RawRecord& record) override;
  bool HasBuffered() const override { return FindNewline() != nullptr; }

 private:
  bool NextRawLine(std::string_view& line);
  // The first newline in [_begin, _end), or null.
  const char* FindNewline() const;

  std::istream& _in;
  unsigned long _line = 0;
  std::vector<char> _chunk;  // input read, not yet taken: [_begin, _end)
  std::size_t _begin = 0, _end = 0;
  bool _eof = false;
  bool _overlong = false;  // a line is being dropped for its length
  bool _known = false;     // a record line of a known format was read
  LineContext _context;
};

const char* LineSource::FindNewline() const {
  return static_cast<const char*>(
      std::memchr(_chunk.data() + _begin, '\n', _end - _begin));
}

bool LineSource::NextRawLine(std::string_view& line) {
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

bool LineSource::Next(RawRecord& record) {
  std::string_view line;
  while (NextRawLine(line)) {
    ++_line;
    record.number = _line;
    record.time.clear();
    record.error.clear();
    record.cemi = false;
    record.whole_telegram = false;
    if (_overlong) {
      _overlong = false;
      record.bytes.clear();
      record.error = "line longer than " + std::to_string(_chunk.size() / 1024) +
                     " KiB";
      return true;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    _context.blank_after_line =
        !line.empty() && (line.back() == ' ' || line.back() == '\t');
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#') continue;
    for (const LineFormat* format : kLineFormats) {
      const LineRead read = format->read(line, _context, record);
      if (read == LineRead::kRecord) {
        if (!_known && format == &kFrameHexLine && !record.error.empty()) {
          throw DataError(UnknownFormat(_line));
        }
        _known = true;
        return true;
      }
      if (read == LineRead::kNoRecord) break;
    }
  }
  return false;
}

bool AnyRecording(int) { return true; }

std::unique_ptr<RecordSource> OpenLines(std::istream& in,
                                        const std::string& skipped) {
  return std::make_unique<LineSource>(in, skipped);
}

}  // namespace

const RecordingFormat kTextRecording = {"lines of text", AnyRecording,
                                        OpenLines};

}  // namespace morvane_value
