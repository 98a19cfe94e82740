// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Group telegrams from a bus link as the lines monitor and read print: the
// record `log` writes for a recording (records/telegram_record.h), with
// the time of arrival, and names and types from the --project or --map
// file.

#ifndef MORVANE_VALUE_COMMANDS_BUS_RECORD_H_
#define MORVANE_VALUE_COMMANDS_BUS_RECORD_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/invocation.h"
#include "projects/address_map.h"
#include "projects/keyring.h"
#include "records/secure_record.h"
#include "records/telegram_output.h"
#include "telegrams/bus_link.h"

namespace morvane_value {

struct DatapointType;

class BusRecorder {
 public:
  // Loads the --project or --map file and the --keyring of invocation;
  // throws DataError.
  explicit BusRecorder(const Invocation& invocation);
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;

  // The style in which the file writes group addresses (three-level for
  // none).
  AddressStyle style() const { return _map.style; }

  // The type the file gives address, or null.
  const DatapointType* TypeOf(std::uint16_t address) const;

  // Decodes the values of address as type, keeping its name. REQUIRES:
  // no record appended yet (the writer looks each type up once).
  void UseType(std::uint16_t address, const DatapointType& type);

  // Reads apdu as the telegram to record next, a secure one opened with
  // the --keyring; false with a message in error when the bytes are no
  // APDU, or no secure APDU that can be read.
  bool Take(const GroupApdu& apdu, std::string* error);

  // Whether the telegram taken is a response to address.
  bool IsResponseTo(std::uint16_t address) const;

  // Appends the record of the telegram taken, received at arrival, with its
  // newline (the CSV header row before the first). False when its bytes do
  // not fit the type of its address.
  bool Append(std::chrono::system_clock::time_point arrival, OutputBuffer* out);

  // Appends what ends the output: the table of last values, with --last.
  void End(OutputBuffer* out);

  // The telegrams appended whose bytes did not fit their address's type.
  unsigned long not_fitting() const {
    return _writer ? _writer->not_fitting() : 0;
  }

 private:
  AddressMap _map;
  std::optional<Keyring> _keyring;
  // With --keyring: opens secure telegrams, the keyring's devices'
  // sequence numbers taken as the last valid ones.
  std::optional<SecureRecordOpener> _opener;
  RecordOptions _options;
  std::optional<TelegramRecordWriter> _writer;  // made by the first Append
  TelegramRecord _record;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_RECORD_H_
