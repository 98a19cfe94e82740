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
//   - plain lines of cEMI or TP1 frame hex; a record is a line.
// Blank lines, lines starting with #, and the date line the *time variants
// of knxtool print first are no records.

#ifndef MORVANE_VALUE_TELEGRAMS_RECORDING_H_
#define MORVANE_VALUE_TELEGRAMS_RECORDING_H_

#include <exception>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "telegrams/frame.h"

namespace morvane_value {

class XmlStream;

struct RawRecord {
  unsigned long number = 0;  // Telegram element (XML) or line (text), from 1
  std::string time;          // "" when the recording has none
  std::vector<unsigned char> bytes;
  bool cemi = false;  // the bytes are a cEMI message (else cEMI or TP1)
  std::string error;  // why the record could not be read; bytes empty
};

class RecordingReader {
 public:
  explicit RecordingReader(std::istream& in);
  ~RecordingReader();

  // The next record; false at the end. Throws DataError when the recording
  // as a whole cannot be read on (malformed XML), after the good records
  // before the fault.
  bool Next(RawRecord& record);

  // Whether Next has a record (or a whole line) at hand without reading on:
  // when it has none, the caller flushes its output before Next may wait.
  bool HasBuffered() const;

  // The record's frame; false with a message in error.
  static bool ParseRecord(const RawRecord& record, Frame& frame,
                          std::string& error);

 private:
  class XmlReader;
  bool NextLine(RawRecord& record);
  bool NextRawLine(std::string_view& line);
  bool NextXml(RawRecord& record);
  // The first newline in [_begin, _end), or null.
  const char* FindNewline() const;
  // After the chunk's bytes have moved.
  void ForgetNewline() { _newline_begin = 1, _newline_end = 0; }

  std::istream& _in;
  bool _xml = false;
  unsigned long _line = 0;
  std::unique_ptr<XmlReader> _reader;
  std::unique_ptr<XmlStream> _stream;
  bool _xml_done = false;
  std::exception_ptr _failure;  // of the XML, thrown once the records
                                // parsed before it have been taken
  std::vector<char> _chunk;  // input read, not yet taken: [_begin, _end)
  std::size_t _begin = 0, _end = 0;
  bool _eof = false;
  bool _overlong = false;  // a line is being dropped for its length
  // FindNewline's last answer, for [_newline_begin, _newline_end).
  mutable std::size_t _newline_begin = 1, _newline_end = 0;
  mutable const char* _newline = nullptr;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_RECORDING_H_
