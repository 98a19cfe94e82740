// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What RecordingReader is made of, for the files of the formats: each kind
// of recording is a RecordSource behind a row of kRecordingFormats
// (recording.cc), told apart by the first character after blanks and a
// byte-order mark (UTF-16, told by its second byte, is refused before). Text
// recordings are read line by line, and each line is offered to the rows of
// kLineFormats (recording_lines.cc) in turn: a text recording may mix knxd's
// bus monitor lines with lines of frame hex.
//
// A new kind of recording is one file defining its row, declared here and
// listed in its table.

#ifndef MORVANE_VALUE_TELEGRAMS_RECORDING_FORMAT_H_
#define MORVANE_VALUE_TELEGRAMS_RECORDING_FORMAT_H_

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "telegrams/recording.h"
#include "text/record_time.h"

namespace morvane_value {

// Where the bytes of a recording come from: an istream through its stream
// buffer, or a descriptor read straight into the caller's buffer, without
// a copy in between.
class RecordingInput {
 public:
  explicit RecordingInput(std::istream& in) : _in(&in) {}
  explicit RecordingInput(int fd) : _fd(fd) {}

  // Up to size bytes of what the input holds at hand, waiting only for the
  // first (so that a live pipe is read as it comes); 0 at the end. Throws
  // DataError when the descriptor cannot be read.
  std::size_t ReadSome(char* data, std::size_t size);

  // The next byte without taking it, or EOF at the end; the next byte
  // taken. For telling the formats apart.
  int Peek();
  int Get();
  // The byte after the next when it is at hand already, else -1.
  int PeekSecond() const {
    return _taken + 1 < _peeked.size()
               ? static_cast<unsigned char>(_peeked[_taken + 1])
               : -1;
  }

  // Whether bytes (or the end) are waiting, so that ReadSome would not
  // wait.
  bool Waiting() const;

 private:
  std::size_t ReadInput(char* data, std::size_t size);

  std::istream* _in = nullptr;
  int _fd = -1;
  std::string _peeked;  // read by Peek, not yet taken: [_taken, size)
  std::size_t _taken = 0;
};

// One recording being read, record by record (RecordingReader's Next and
// HasBuffered).
struct RecordingFormat {
  const char* name;
  // Whether a recording whose first character after blanks and a byte-order
  // mark is first (a byte, or EOF at the end) is of this format.
  bool (*detect)(int first);
  // The reader of the rest of in; skipped: the blanks and the byte-order
  // mark before first, already taken from in.
  std::unique_ptr<RecordSource> (*open)(RecordingInput& in,
                                        const std::string& skipped);
};

// The rows of kRecordingFormats, in the order they are tried.
#if MORVANE_VALUE_XML
extern const RecordingFormat kEtsXmlRecording;  // recording_ets_xml.cc
#endif
extern const RecordingFormat kTextRecording;  // recording_lines.cc: any other

// What a line of a text recording is to a LineFormat.
enum class LineRead {
  kNotMine,   // not of this format: the next row is asked
  kRecord,    // a record, read into the RawRecord
  kNoRecord,  // of this format, but no record (a heading): skipped
};

// What the lines of one recording tell about the next: the date the *time
// monitors of knxd print first, and the last time of day seen, so that a
// time of day before it is on the next day.
// blank_after_line: whether the line at hand had blanks after its last
// character, which the line formats do not see.
struct LineContext {
  bool dated = false;
  WallTime last;
  bool blank_after_line = false;
  // The line last read as frame hex held no hex at all (not: more bytes
  // than a frame).
  bool no_hex = false;
};

struct LineFormat {
  const char* name;
  // Reads line (no CR or blanks around it, not empty, no # comment) if it
  // is of this format: record.time, bytes (or telegram and
  // whole_telegram) and error are filled in for kRecord (number, cemi =
  // false, whole_telegram = false, time and error cleared already), and
  // left as they are otherwise.
  LineRead (*read)(std::string_view line, LineContext* context,
                   RawRecord* record);
};

// The rows of kLineFormats, in the order they are asked.
extern const LineFormat kKnxdBusMonitorLine;  // recording_knxd.cc
extern const LineFormat kGroupListenLine;     // recording_group_listen.cc
extern const LineFormat kFrameHexLine;        // recording_frame_hex.cc: any

// Helpers of the formats (recording.cc).

// Whether first starts an XML document.
inline bool StartsXml(int first) { return first == '<'; }

// record.bytes from text (ParseHexPayload), or record.error with the bytes
// empty: for text that is no hex (false), or hex of more bytes than a frame
// holds (true).
bool ParseRecordHex(std::string_view text, RawRecord* record);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_RECORDING_FORMAT_H_
