// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// decode DPT PAYLOAD and decode DPT - (one payload per line).

#include <istream>
#include <ostream>
#include <string>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "commands/operands.h"
#include "errors.h"
#include "formats/codec.h"
#include "formats/json.h"
#include "formats/value_text.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

std::string DecodeOne(const DatapointType& type, const std::string& text,
                      bool json) {
  const Morvane::BinaryData payload = ParseHexPayload(text);
  const unsigned int expected = FormatBytes(type.format);
  if (payload.GetSize() != expected) {
    throw DataError("payload of " + std::to_string(payload.GetSize()) +
                    (payload.GetSize() == 1 ? " byte; " : " bytes; ") +
                    type.id + " takes " + std::to_string(expected) +
                    (expected == 1 ? " byte" : " bytes"));
  }
  const Value value = DecodeValue(type.format, payload);
  return json ? FormatJson(type, value, payload) : FormatValue(type, value);
}

}  // namespace

int RunDecode(const Invocation& invocation, Streams& streams) {
  CheckTypeAndRest(invocation.operands, "decode", "a payload");
  const DatapointType& type = LookUpType(invocation.operands[0]);
  if (invocation.operands[1] != "-") {
    streams.out << DecodeOne(type, JoinOperands(invocation.operands, 1),
                             invocation.json)
                << '\n';
    return kExitOk;
  }
  bool any_bad = false;
  std::string line;
  for (unsigned long number = 1; std::getline(streams.in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      streams.out << DecodeOne(type, line, invocation.json) << std::endl;
    } catch (const DataError& e) {
      streams.err << "morvane-value: line " << number << ": " << e.what()
                  << std::endl;
      any_bad = true;
    }
  }
  return any_bad ? kExitBadData : kExitOk;
}

}  // namespace morvane_value
