// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// BusRecorder: knxd's group APDUs into telegram records.

#include "commands/bus_record.h"

#include "catalogue/catalogue.h"
#include "commands/keyring_option.h"
#include "commands/record_options.h"
#include "telegrams/apdu.h"
#include "text/record_time.h"

namespace morvane_value {
namespace {

AddressMap LoadMap(const Invocation& invocation) {
  AddressMapSource source;
  source.project_path = invocation.project;
  source.map_path = invocation.map;
  source.password_file = invocation.password_file;
  return LoadAddressMap(source);
}

}  // namespace

BusRecorder::BusRecorder(const Invocation& invocation)
    : _map(LoadMap(invocation)),
      _keyring(LoadKeyringOption(invocation)),
      _options(RecordOptionsOf(invocation, _map)) {
  if (_keyring) _opener.emplace(*_keyring, true);
}

const DatapointType* BusRecorder::TypeOf(std::uint16_t address) const {
  const GroupAddressEntry* entry = _map.Find(address);
  return entry == nullptr || entry->dpt.empty() ? nullptr
                                                : FindDatapointType(entry->dpt);
}

void BusRecorder::UseType(std::uint16_t address, const DatapointType& type) {
  const GroupAddressEntry* found = _map.Find(address);
  GroupAddressEntry entry = found ? *found : GroupAddressEntry{};
  entry.raw = address;
  entry.dpt = type.id;
  _map.Add(entry);
}

bool BusRecorder::Take(const GroupApdu& apdu, std::string* error) {
  Telegram& t = _record.frame.telegram;
  t.source = apdu.source;
  t.destination = apdu.destination;
  t.group = true;
  // knxd's group socket gives no control fields (known stays false; the
  // second control byte with the extended frame format among them): the
  // frame counts as a standard one. A KNXnet/IP tunnel gives them.
  _record.frame.control = apdu.control;
  ++_record.number;
  return ParseApdu(apdu.bytes.data(), apdu.bytes.size(), &t, error) &&
         (!_opener || _opener->Open(&_record, error));
}

bool BusRecorder::IsResponseTo(std::uint16_t address) const {
  const Telegram& t = _record.frame.telegram;
  return t.service == Telegram::Service::kResponse && t.destination == address;
}

bool BusRecorder::Append(std::chrono::system_clock::time_point arrival,
                         OutputBuffer* out) {
  if (!_writer) {
    _writer.emplace(_map, _options);
    _writer->Begin(out);
  }
  _record.time.clear();
  AppendLocalTime(arrival, &_record.time);
  return _writer->Write(_record, out);
}

void BusRecorder::End(OutputBuffer* out) {
  if (!_writer) {
    // No telegram came: the CSV header row all the same.
    _writer.emplace(_map, _options);
    _writer->Begin(out);
  }
  _writer->End(out);
}

}  // namespace morvane_value
