// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// BusRecorder: reads group APDUs and writes their record lines.

#include "commands/bus_record.h"

#include <ctime>

#include "catalogue/catalogue.h"
#include "errors.h"
#include "formats/payload.h"
#include "text/hex.h"

namespace morvane_value {

class BusRecorder::State {
 public:
  bool json = false;
  std::uint16_t source = 0;
  std::uint16_t destination = 0;
  int service = 0;  // APCI bits 0xC0 of the second byte
  std::vector<unsigned char> data;
};

namespace {

std::string Individual(std::uint16_t a) {
  return std::to_string(a >> 12) + "." + std::to_string((a >> 8) & 0xF) + "." +
         std::to_string(a & 0xFF);
}

std::string Group(std::uint16_t a) {
  return std::to_string(a >> 11) + "/" + std::to_string((a >> 8) & 7) + "/" +
         std::to_string(a & 0xFF);
}

std::string Time(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(
          t.time_since_epoch()).count() % 1000);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03ld", ms);
  return std::string(text) + fraction;
}

const char* ServiceName(int service) {
  switch (service) {
    case 0x00: return "read";
    case 0x40: return "response";
    case 0x80: return "write";
  }
  return "other";
}

}  // namespace

BusRecorder::BusRecorder(const BusOperands& operands, bool json)
    : _state(std::make_unique<State>()) {
  _state->json = json;
  if (!operands.project.empty() || !operands.map.empty()) {
    throw UsageError("--project and --map are not read yet");
  }
}

BusRecorder::~BusRecorder() = default;

const DatapointType* BusRecorder::TypeOf(std::uint16_t) const {
  return nullptr;
}

bool BusRecorder::Take(const GroupApdu& apdu) {
  if (apdu.bytes.size() < 2) return false;
  _state->source = apdu.source;
  _state->destination = apdu.destination;
  _state->service = apdu.bytes[1] & 0xC0;
  if (apdu.bytes.size() == 2) {
    _state->data.assign(1, apdu.bytes[1] & 0x3F);
  } else {
    _state->data.assign(apdu.bytes.begin() + 2, apdu.bytes.end());
  }
  return true;
}

bool BusRecorder::IsResponseTo(std::uint16_t address) const {
  return _state->service == 0x40 && _state->destination == address;
}

std::string BusRecorder::Line(std::chrono::system_clock::time_point arrival,
                              const DatapointType* type) const {
  std::string value;
  if (type != nullptr) {
    value = DecodePayload(*type, _state->data.data(), _state->data.size()).text;
  }
  return Time(arrival) + " " + Individual(_state->source) + " " +
         Group(_state->destination) + " " + ServiceName(_state->service) +
         (value.empty() ? "" : " " + value);
}

}  // namespace morvane_value
