// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// decode DPT PAYLOAD and decode DPT - (one payload per line).

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "commands/line_loop.h"
#include "commands/operands.h"
#include "commands/value_record.h"
#include "errors.h"
#include "formats/codec.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

// Decodes one payload written in hex; bytes is reused across calls.
void DecodeLine(const DatapointType& type, std::string_view text, bool json,
                unsigned long line, std::vector<unsigned char>* bytes,
                std::string* out) {
  ParseHexPayload(text, bytes);
  const Value value = DecodeValue(type, bytes->data(), bytes->size());
  AppendValueRecord(type, value, bytes->data(), bytes->size(), json, line,
                    out);
}

}  // namespace

int RunDecode(const Invocation& invocation, Streams& streams) {
  CheckTypeAndRest(invocation.operands, "decode", "a payload");
  const DatapointType& type = LookUpType(invocation.operands[0]);
  std::vector<unsigned char> bytes;
  if (invocation.operands[1] != "-") {
    std::string out;
    DecodeLine(type, JoinOperands(invocation.operands, 1), invocation.json, 0,
               &bytes, &out);
    streams.out << out;
    return kExitOk;
  }
  return ForEachLine(streams, [&](std::string_view line, unsigned long number,
                                  std::string* out) {
    DecodeLine(type, line, invocation.json, invocation.json ? number : 0,
               &bytes, out);
  });
}

}  // namespace morvane_value
