// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// encode DPT VALUE... and encode DPT - (one value per line). Plain output
// is the payload in hex; with --json the record of the value as the payload
// holds it, after any rounding of the format.

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "commands/commands.h"
#include "commands/line_loop.h"
#include "commands/operands.h"
#include "formats/codec.h"
#include "records/value_record.h"
#include "text/errors.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

void EncodeLine(const DatapointType& type, std::string_view text,
                const ValueRecordWriter* json, unsigned long line,
                std::string* out) {
  const std::vector<unsigned char> bytes =
      EncodeValue(type, ParseValue(type, text));
  if (json != nullptr) {
    const Value stored = DecodeValue(type, bytes.data(), bytes.size());
    json->Append(stored, bytes.data(), bytes.size(), line, out);
  } else {
    AppendHex(bytes.data(), bytes.size(), out);
    out->push_back('\n');
  }
}

}  // namespace

Outcome RunEncode(const Invocation& invocation, Streams& streams) {
  CheckTypeAndRest(invocation.operands, "encode", "a value");
  const DatapointType& type = LookUpType(invocation.operands[0]);
  const ValueRecordWriter writer(type, RecordForm::kJson);
  const ValueRecordWriter* json = invocation.json ? &writer : nullptr;
  if (invocation.operands.size() != 2 || invocation.operands[1] != "-") {
    std::string out;
    EncodeLine(type, JoinOperands(invocation.operands, 1), json, 0, &out);
    streams.out << out;
    return Outcome::kDone;
  }
  return ForEachLine(streams, [&](std::string_view line, unsigned long number,
                                  std::string* out) {
    EncodeLine(type, line, json, number, out);
  });
}

}  // namespace morvane_value
