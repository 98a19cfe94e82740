// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Recordings of a KNX bus, read as a stream one record at a time, in
// constant memory whatever their length:
//   - an ETS group monitor or bus monitor export: CommunicationLog XML whose
//     Telegram elements carry Timestamp, Service and RawData (a cEMI
//     message); a record is a Telegram element;
//   - knxd's bus monitor text (knxtool vbusmonitor1, busmonitor1 and their
//     *time variants): "[TIME ]L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data
//     ..." with the TP1 frame in hex; a record is a line;
//   - what knxtool groupsocketlisten prints: "Write from 1.1.1 to 1/2/3:
//     0C 1A", a telegram without its frame; a record is a line;
//   - plain lines of cEMI or TP1 frame hex; a record is a line.
// A text recording whose first record line is of none of these formats is
// refused as a whole, naming the formats read.
// Blank lines, lines starting with #, and the date line the *time variants
// of knxtool print first are no records. A build without expat tells an
// XML recording apart but reads none of it; a recording in UTF-16 is
// refused as a whole.

#ifndef MORVANE_VALUE_TELEGRAMS_RECORDING_H_
#define MORVANE_VALUE_TELEGRAMS_RECORDING_H_

#include <istream>
#include <memory>
#include <string>

#include "telegrams/frame.h"
#include "telegrams/inline_bytes.h"
#include "telegrams/telegram.h"

namespace morvane_value {

class RecordingInput;
struct RawRecord;

// The reader of one recording format (telegrams/recording_format.h).
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual bool Next(RawRecord* record) = 0;
  virtual bool HasBuffered() const = 0;
};

struct RawRecord {
  unsigned long number = 0;  // Telegram element (XML) or line (text), from 1
  std::string time;          // "" when the recording has none
  InlineBytes<kMaxFrameBytes> bytes;
  bool cemi = false;  // the bytes are a cEMI message (else cEMI or TP1)
  std::string error;  // why the record could not be read; bytes empty
  // The recording holds the telegram itself, not its frame (knxtool
  // groupsocketlisten): telegram holds it, bytes are empty.
  bool whole_telegram = false;
  Telegram telegram;
};

class RecordingReader {
 public:
  // Reads in through its stream buffer.
  explicit RecordingReader(std::istream& in);
  // Reads the descriptor fd (a file or a pipe, not closed) straight, in
  // large blocks. Throws DataError when it cannot be read.
  explicit RecordingReader(int fd);
  ~RecordingReader();

  // The next record; false at the end. Throws DataError when the recording
  // as a whole cannot be read on (malformed XML, XML in a build without
  // expat, UTF-16, a read that fails), after the good records before the
  // fault.
  bool Next(RawRecord* record) { return _source->Next(record); }

  // Whether Next has a record (or a whole line) at hand without reading on:
  // when it has none, the caller flushes its output before Next may wait.
  bool HasBuffered() const { return _source->HasBuffered(); }

  // Whether the input has more bytes waiting (or its end at hand), so that
  // reading on would not wait: with neither this nor HasBuffered, a caller
  // flushes its output.
  bool InputWaiting() const;

  // Whether reading never waits, as from a regular file: a caller need not
  // ask the two above before each record.
  bool NeverWaits() const { return _never_waits; }

  // The record's frame (for a whole telegram: the telegram, its control
  // fields unknown); false with a message in error.
  static bool ParseRecord(const RawRecord& record, Frame* frame,
                          std::string* error) {
    if (!record.error.empty()) return Fault(record, error);
    if (record.whole_telegram) return WholeTelegram(record, frame);
    return record.cemi ? ParseCemiFrame(record.bytes.data(),
                                        record.bytes.size(), frame, error)
                       : ParseAnyFrame(record.bytes.data(), record.bytes.size(),
                                       frame, error);
  }

 private:
  // ParseRecord of a record that could not be read; of a whole telegram.
  static bool Fault(const RawRecord& record, std::string* error);
  static bool WholeTelegram(const RawRecord& record, Frame* frame);
  void Open();

  std::unique_ptr<RecordingInput> _input;
  std::unique_ptr<RecordSource> _source;  // of the format told apart
  bool _never_waits = false;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_RECORDING_H_
