// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// BusRecorder: knxd's group APDUs into telegram records.

#include "commands/bus_record.h"

#include <cstdio>
#include <ctime>

#include "catalogue/catalogue.h"
#include "commands/keyring_option.h"
#include "telegrams/apdu.h"

namespace morvane_value {
namespace {

AddressMap LoadMap(const Invocation& invocation) {
  AddressMapSource source;
  source.project_path = invocation.project;
  source.map_path = invocation.map;
  source.password_file = invocation.password_file;
  return LoadAddressMap(source);
}

// Local time with milliseconds: "2026-12-23 12:20:16.272".
std::string ArrivalTime(std::chrono::system_clock::time_point arrival) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(arrival);
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           arrival.time_since_epoch())
                           .count() %
                       1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t length =
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03lld", ms);
  return text;
}

}  // namespace

BusRecorder::BusRecorder(const Invocation& invocation)
    : _map(LoadMap(invocation)),
      _keyring(LoadKeyringOption(invocation)),
      _json(invocation.json) {}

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

bool BusRecorder::Take(const GroupApdu& apdu, std::string& error) {
  Telegram& t = _record.frame.telegram;
  t.source = apdu.source;
  t.destination = apdu.destination;
  t.group = true;
  ++_record.number;
  return ParseApdu(apdu.bytes.data(), apdu.bytes.size(), t, error);
}

bool BusRecorder::IsResponseTo(std::uint16_t address) const {
  const Telegram& t = _record.frame.telegram;
  return t.service == Telegram::Service::kResponse && t.destination == address;
}

void BusRecorder::Append(std::chrono::system_clock::time_point arrival,
                         std::string& out) {
  if (!_writer) _writer.emplace(_map, _json);
  _record.time = ArrivalTime(arrival);
  _writer->Write(_record, out);
}

}  // namespace morvane_value
