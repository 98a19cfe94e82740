// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// log [--project FILE | --map FILE] RECORDING: every telegram of a
// recording decoded, one line each. A bad record is reported on standard
// error with its number and the rest still decode; the outcome is then
// kSomeRecordsBad.

#include <fstream>
#include <ios>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "commands/commands.h"
#include "commands/keyring_option.h"
#include "commands/record_options.h"
#include "records/telegram_output.h"
#include "text/errors.h"
#include "text/escape.h"
#include "projects/address_map.h"
#include "telegrams/recording.h"

namespace morvane_value {
namespace {

// Throws DataError when in cannot be read from its start (a directory,
// which opens as a file does).
void CheckReadable(std::istream& in, const std::string& label) {
  const std::ios_base::iostate mask = in.exceptions();
  try {
    in.exceptions(std::ios_base::badbit);
    in.peek();
    in.exceptions(mask);
  } catch (const std::ios_base::failure& e) {
    in.clear();
    in.exceptions(mask);
    throw DataError(ReadFailure(label, e));
  }
}

// Decodes every record of in; returns whether all were good. A telegram
// whose bytes do not fit its address's type is a record like any other,
// counted in one note at the end.
bool LogRecords(std::istream& in, const std::string& label,
                TelegramRecordWriter& writer, Streams& streams) {
  CheckReadable(in, label);
  RecordingReader reader(in);
  RawRecord raw;
  TelegramRecord record;
  std::string line, error;
  line.reserve(64 * 1024);  // written out at 60000 characters
  bool all_good = true;
  writer.Begin(&line);
  try {
    while (reader.Next(raw)) {
      record.number = raw.number;
      if (!RecordingReader::ParseRecord(raw, record.frame, error)) {
        streams.out << line;
        line.clear();
        streams.out.flush();
        streams.err << "morvane-value: record " << raw.number << ": " << error
                    << '\n';
        all_good = false;
        continue;
      }
      record.time.swap(raw.time);  // both buffers kept for the next
      writer.Write(record, &line);
      // Flush when no more input waits, so a live pipe sees each line.
      if (line.size() > 60000 ||
          (!reader.HasBuffered() && in.rdbuf()->in_avail() <= 0)) {
        streams.out << line;
        streams.out.flush();
        line.clear();
      }
    }
  } catch (const DataError& e) {
    // The recording as a whole cannot be read on.
    streams.out << line;
    throw DataError(label + ": " + e.what());
  }
  writer.End(&line);
  streams.out << line;
  streams.out.flush();
  const std::string note = NotFittingNote(writer.not_fitting());
  if (!note.empty()) streams.err << "morvane-value: " << note << '\n';
  return all_good;
}

}  // namespace

Outcome RunLog(const Invocation& invocation, Streams& streams) {
  if (invocation.operands.size() != 1) {
    throw UsageError("log needs one RECORDING (or - for standard input)");
  }
  if (!invocation.project.empty() && !invocation.map.empty()) {
    throw UsageError("give --project or --map, not both");
  }
  AddressMapSource source;
  source.project_path = invocation.project;
  source.map_path = invocation.map;
  source.password_file = invocation.password_file;
  const AddressMap map = LoadAddressMap(source);
  // Read and its password checked; its keys are not used yet.
  [[maybe_unused]] const std::optional<Keyring> keyring =
      LoadKeyringOption(invocation);
  TelegramRecordWriter writer(map, RecordOptionsOf(invocation, map));
  const std::string& path = invocation.operands[0];
  if (path == "-") {
    return LogRecords(streams.in, "standard input", writer, streams)
               ? Outcome::kDone
               : Outcome::kSomeRecordsBad;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string label = EscapeForTerminal(path);
  if (!file) throw DataError("cannot open the recording " + label);
  return LogRecords(file, label, writer, streams) ? Outcome::kDone
                                                  : Outcome::kSomeRecordsBad;
}

}  // namespace morvane_value
