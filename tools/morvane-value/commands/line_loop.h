// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The loop of the batch commands (decode DPT -, encode DPT -): one record
// per line of input. Empty lines and lines starting with '#' are skipped; a
// trailing CR is dropped. A line that fails is reported on err with its
// number ("morvane-value: line 3: ...") and the loop goes on; a read that
// fails ends it with a DataError ("standard input is a directory"). Output is
// gathered in one buffer and written when it grows large or when the input
// has nothing more buffered, so a live pipe sees each line as soon as it
// is done while a file is written in large blocks.

#ifndef MORVANE_VALUE_COMMANDS_LINE_LOOP_H_
#define MORVANE_VALUE_COMMANDS_LINE_LOOP_H_

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "commands/commands.h"
#include "text/errors.h"

namespace morvane_value {

// Calls handle(line, number, &buffer) for each line to handle; handle
// appends its output line(s) to buffer or throws DataError, leaving buffer
// as it was. Returns kSomeRecordsBad if any line failed, else kDone.
template <typename Handle>
Outcome ForEachLine(Streams& streams, Handle handle);

// What ForEachLine does besides calling handle, out of line.
class LineLoop {
 public:
  explicit LineLoop(Streams& streams);
  // The next line to handle, false at the end of the input.
  bool Next(std::string_view* line, unsigned long* number);
  std::string* buffer() { return &_buffer; }
  // Drops what the failed line appended and reports it.
  void Fail(std::size_t keep, const char* message);
  // Writes the buffer when it is large or the input has nothing waiting.
  void MaybeWrite();
  Outcome Finish();
  // Calls wait before each read that would have to wait for input (nothing
  // buffered, nothing to read yet): wait returns once input is there, or
  // false to end the input at this point (a stop). For a command that
  // tends something else meanwhile (write URL -: the link).
  void WaitBeforeRead(std::function<bool()> wait) { _wait = std::move(wait); }
  // Whether wait ended the input.
  bool stopped() const { return _stopped; }

 private:
  void Write();
  // The next line into _line; false at the end of the input. Throws
  // DataError for a read that fails.
  bool GetLine();

  Streams& _streams;
  std::string _line;
  std::string _buffer;
  unsigned long _number = 0;
  bool _any_bad = false;
  std::function<bool()> _wait;
  bool _stopped = false;
};

template <typename Handle>
Outcome ForEachLine(Streams& streams, Handle handle) {
  LineLoop loop(streams);
  std::string_view line;
  unsigned long number = 0;
  while (loop.Next(&line, &number)) {
    const std::size_t keep = loop.buffer()->size();
    try {
      handle(line, number, loop.buffer());
    } catch (const DataError& e) {
      loop.Fail(keep, e.what());
    }
    loop.MaybeWrite();
  }
  return loop.Finish();
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_LINE_LOOP_H_
