// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading lines, skipping comments and writing the output in blocks.

#include "commands/line_loop.h"

#include <ios>
#include <istream>
#include <ostream>

#include "text/errors.h"

namespace morvane_value {
namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

LineLoop::LineLoop(Streams& streams) : _streams(streams) {
  _buffer.reserve(kBlock + 4096);
}

bool LineLoop::Next(std::string_view* line, unsigned long* number) {
  while (GetLine()) {
    ++_number;
    std::string_view text = _line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) continue;
    if (text[0] == ' ' || text[0] == '\t' || text[0] == '#') {
      const std::size_t first = text.find_first_not_of(" \t");
      if (first == std::string_view::npos || text[first] == '#') continue;
    }
    *line = text;
    *number = _number;
    return true;
  }
  return false;
}

bool LineLoop::GetLine() {
  std::istream& in = _streams.in;
  if (_stopped) return false;
  if (_wait && in.rdbuf()->in_avail() <= 0 && !_wait()) {
    _stopped = true;
    return false;
  }
  const std::ios_base::iostate mask = in.exceptions();
  try {
    // A read that fails (standard input a directory, say) is an error, not
    // the end of the input.
    in.exceptions(std::ios_base::badbit);
    const bool got = static_cast<bool>(std::getline(in, _line));
    in.exceptions(mask);
    return got;
  } catch (const std::ios_base::failure& e) {
    in.clear();
    in.exceptions(mask);
    Write();  // what was done before goes out first
    throw DataError(ReadFailure("standard input", e));
  }
}

void LineLoop::Fail(std::size_t keep, const char* message) {
  _buffer.resize(keep);
  // What was decoded before the bad line goes out first.
  Write();
  _streams.err << "morvane-value: line " << _number << ": " << message << '\n';
  _streams.err.flush();
  _any_bad = true;
}

void LineLoop::MaybeWrite() {
  if (_buffer.size() >= kBlock || _streams.in.rdbuf()->in_avail() <= 0) {
    Write();
  }
}

void LineLoop::Write() {
  if (_buffer.empty()) return;
  _streams.out.write(_buffer.data(),
                     static_cast<std::streamsize>(_buffer.size()));
  _streams.out.flush();
  _buffer.clear();
}

Outcome LineLoop::Finish() {
  Write();
  return _any_bad ? Outcome::kSomeRecordsBad : Outcome::kDone;
}

}  // namespace morvane_value
