// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// encode DPT VALUE... and encode DPT - (one value per line).

#include <ostream>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "commands/operands.h"
#include "errors.h"
#include "formats/codec.h"
#include "formats/json.h"
#include "formats/value_text.h"

namespace morvane_value {

int RunEncode(const Invocation& invocation, Streams& streams) {
  CheckTypeAndRest(invocation.operands, "encode", "a value");
  const DatapointType& type = LookUpType(invocation.operands[0]);
  const Value value =
      ParseValue(type, JoinOperands(invocation.operands, 1));
  const Morvane::BinaryData payload = EncodeValue(type.format, value);
  if (invocation.json) {
    streams.out << FormatJson(type, DecodeValue(type.format, payload), payload)
                << '\n';
  } else {
    streams.out << payload.ToString() << '\n';
  }
  return kExitOk;
}

}  // namespace morvane_value
