// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text recordings: read in large blocks into a buffer of their own (from
// a descriptor straight, without a copy in between), a record per line.
// Each newline is searched for once: the one ending the next line is kept
// from one line to the next, which HasBuffered tells without a search.
// Blank lines and # comments are no records; any other line is offered to
// the line formats in turn, so one recording may mix them. A first record
// line that is of none of them (not even frame hex) makes the recording
// one of a format the tool does not know: refused as a whole, rather than
// as a bad record on every line.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "telegrams/recording_format.h"
#include "text/errors.h"
#include "text/hex.h"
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

// A line of this many bytes or more (its newline not counted) is one bad
// record, read past without being kept.
constexpr std::size_t kMaxLine = 64 * 1024;
// What is read at a time, at most.
constexpr std::size_t kBlock = 256 * 1024;

class LineSource final : public RecordSource {
 public:
  LineSource(RecordingInput& in, const std::string& skipped)
      : _in(in), _chunk(kMaxLine + kBlock) {
    // The blanks before the first character count as lines.
    for (char c : skipped) {
      if (c == '\n') ++_line;
    }
  }

  bool Next(RawRecord* record) override;
  bool HasBuffered() const override { return _newline != nullptr; }

 private:
  bool NextRawLine(std::string_view* line);
  // The first newline in [from, _end), or null.
  const char* FindNewline(std::size_t from) const {
    return static_cast<const char*>(
        std::memchr(_chunk.data() + from, '\n', _end - from));
  }

  RecordingInput& _in;
  unsigned long _line = 0;
  std::vector<char> _chunk;  // input read, not yet taken: [_begin, _end)
  std::size_t _begin = 0, _end = 0;
  const char* _newline = nullptr;  // the first in [_begin, _end), or null
  bool _eof = false;
  bool _overlong = false;  // a line is being read past for its length
  bool _known = false;     // a record line of a known format was read
  LineContext _context;
};

bool LineSource::NextRawLine(std::string_view* line) {
  for (;;) {
    const char* start = _chunk.data() + _begin;
    if (_newline != nullptr) {
      *line =
          std::string_view(start, static_cast<std::size_t>(_newline - start));
      if (line->size() >= kMaxLine) _overlong = true;
      _begin += line->size() + 1;
      _newline = FindNewline(_begin);
      return true;
    }
    std::size_t held = _end - _begin;
    if (_eof) {
      // The last line without its newline; or, when an over-long last line
      // has been read past, nothing, so that it is still reported.
      if (held == 0 && !_overlong) return false;
      if (held >= kMaxLine) _overlong = true;
      *line = std::string_view(start, held);
      _begin = _end;
      return true;
    }
    if (held >= kMaxLine) {
      // A line too long: read past up to its end.
      _overlong = true;
      held = 0;
    }
    std::memmove(_chunk.data(), start, held);
    _begin = 0;
    _end = held;
    const std::size_t n = _in.ReadSome(_chunk.data() + _end, kBlock);
    if (n == 0) _eof = true;
    _end += n;
    _newline = FindNewline(held);
  }
}

bool LineSource::Next(RawRecord* record) {
  std::string_view line;
  while (NextRawLine(&line)) {
    ++_line;
    record->number = _line;
    record->time.clear();
    record->error.clear();
    record->cemi = false;
    record->whole_telegram = false;
    if (_overlong) {
      _overlong = false;
      record->bytes.clear();
      record->error =
          "line longer than " + std::to_string(kMaxLine / 1024) + " KiB";
      return true;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    _context.blank_after_line =
        !line.empty() && (line.back() == ' ' || line.back() == '\t');
    // Most lines have no blanks around them to trim.
    if (line.empty() || line[0] <= ' ' || _context.blank_after_line) {
      line = TrimBlanks(line);
    }
    if (line.empty() || line[0] == '#') continue;
    // A line of hex pairs alone is frame hex, the last row's: the rows
    // before it each need other characters ("L_Busmon:", a date's '-', a
    // service's word), so none of them is asked.
    const std::size_t n =
        ParseHexPairs(line, record->bytes.data(), kMaxFrameBytes);
    if (n != 0) {
      record->bytes.resize(n);
      _known = true;
      return true;
    }
    for (const LineFormat* format : kLineFormats) {
      const LineRead read = format->read(line, &_context, record);
      if (read == LineRead::kRecord) {
        if (!_known && format == &kFrameHexLine && _context.no_hex) {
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

std::unique_ptr<RecordSource> OpenLines(RecordingInput& in,
                                        const std::string& skipped) {
  return std::make_unique<LineSource>(in, skipped);
}

}  // namespace

const RecordingFormat kTextRecording = {"lines of text", AnyRecording,
                                        OpenLines};

}  // namespace morvane_value
