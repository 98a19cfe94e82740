// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// log [--project FILE | --map FILE] RECORDING: every telegram of a
// recording decoded, one line each. A bad record is reported on standard
// error with its number and the rest still decode; the outcome is then
// kSomeRecordsBad. With --keyring, secure group telegrams are opened with
// its keys first (records/secure_record.h); a recording may be older than
// the keyring, so its devices' sequence numbers do not count there.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands/commands.h"
#include "commands/keyring_option.h"
#include "commands/record_options.h"
#include "projects/address_map.h"
#include "records/secure_record.h"
#include "records/telegram_output.h"
#include "telegrams/recording.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/output_buffer.h"

namespace morvane_value {
namespace {

// Closes a descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

// The reader of the recording: the descriptor fd read straight, or in.
std::unique_ptr<RecordingReader> OpenReader(int fd, std::istream& in) {
  return fd >= 0 ? std::make_unique<RecordingReader>(fd)
                 : std::make_unique<RecordingReader>(in);
}

// Records taken a few at a time in three steps: their lines (or elements)
// and bytes read, then parsed, then written. Each step's records then run
// side by side in the processor, none waiting for what the one before has
// only just stored (log of frame hex about a tenth faster with 8 than one
// at a time, bench/log_baselines.py). No more are read ahead than the
// input holds at hand, so that a live pipe sees each line at once.
constexpr std::size_t kReadAhead = 8;

// Decodes every record of the recording (read from fd, or from in when fd
// is -1); returns whether all were good. A telegram whose bytes do not fit
// its address's type is a record like any other, counted in one note at
// the end. The output is gathered in one buffer, written when it is large
// or when the input has nothing more waiting (so a live pipe sees each
// line at once).
bool LogRecords(int fd, std::istream& in, const std::string& label,
                TelegramRecordWriter& writer, SecureRecordOpener* opener,
                Streams& streams) {
  RawRecord raws[kReadAhead];
  TelegramRecord ahead[kReadAhead];
  std::size_t held = 0;  // records of ahead parsed, not yet written
  OutputBuffer line;
  std::string error;
  line.Reserve(64 * 1024);  // written out at 60000 characters
  bool all_good = true;
  const auto write_held = [&] {
    for (std::size_t i = 0; i < held; ++i) writer.Write(ahead[i], &line);
    held = 0;
  };
  writer.Begin(&line);
  try {
    const std::unique_ptr<RecordingReader> reader = OpenReader(fd, in);
    for (;;) {
      std::size_t read = 0;
      bool more = true;
      std::string fault;  // why the recording cannot be read on
      while (read < kReadAhead) {
        try {
          more = reader->Next(&raws[read]);
        } catch (const DataError& e) {
          fault = e.what();  // after the records read before it
          more = false;
        }
        if (!more) break;
        ++read;
        if (!reader->NeverWaits() && !reader->HasBuffered()) break;
      }
      for (std::size_t i = 0; i < read; ++i) {
        RawRecord& raw = raws[i];
        TelegramRecord& record = ahead[held];
        record.number = raw.number;
        if (!RecordingReader::ParseRecord(raw, &record.frame, &error) ||
            (opener != nullptr && !opener->Open(&record, &error))) {
          write_held();
          streams.out << line.view();
          line.clear();
          streams.out.flush();
          streams.err << "morvane-value: record " << raw.number << ": " << error
                      << '\n';
          all_good = false;
          continue;
        }
        // Both buffers kept for the next; most recordings have no time.
        if (!raw.time.empty() || !record.time.empty()) {
          record.time.swap(raw.time);
        }
        ++held;
      }
      write_held();
      if (!fault.empty()) throw DataError(fault);
      if (!more) break;
      if (line.size() > 60000 ||
          (!reader->NeverWaits() && !reader->HasBuffered() &&
           !reader->InputWaiting())) {
        streams.out << line.view();
        streams.out.flush();
        line.clear();
      }
    }
  } catch (const DataError& e) {
    // The recording as a whole cannot be read on.
    streams.out << line.view();
    throw DataError(label + ": " + e.what());
  }
  writer.End(&line);
  streams.out << line.view();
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
  const std::optional<Keyring> keyring = LoadKeyringOption(invocation);
  std::optional<SecureRecordOpener> opener;
  if (keyring) opener.emplace(*keyring, false);
  SecureRecordOpener* const open = opener ? &*opener : nullptr;
  TelegramRecordWriter writer(map, RecordOptionsOf(invocation, map));
  const std::string& path = invocation.operands[0];
  if (path == "-") {
    return LogRecords(streams.in_fd, streams.in, "standard input", writer, open,
                      streams)
               ? Outcome::kDone
               : Outcome::kSomeRecordsBad;
  }
  const std::string label = EscapeForTerminal(path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw DataError("cannot open the recording " + label + SystemCause(errno));
  }
  const Descriptor file{fd};
  return LogRecords(file.fd, streams.in, label, writer, open, streams)
             ? Outcome::kDone
             : Outcome::kSomeRecordsBad;
}

}  // namespace morvane_value
