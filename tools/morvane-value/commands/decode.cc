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
#include "commands/record_options.h"
#include "formats/codec.h"
#include "records/value_record.h"
#include "text/errors.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

// Decodes payloads written in hex, one line after another, reusing its
// buffers.
struct LineDecoder {
  const DatapointType& type;
  ValueRecordWriter writer;
  std::vector<unsigned char> bytes;
  PayloadReader reader;

  // Appends the record of one payload to out. The writer gets the raw bytes beside the value, so
  // bytes must stay unchanged until Append returns. RunDecode passes 0 as line for a single
  // payload and for text output.
  void Decode(std::string_view text, unsigned long line, std::string* out) {
    ParseHexPayload(text, &bytes);
    const Value value = reader.Decode(type, bytes.data(), bytes.size());
    writer.Append(value, bytes.data(), bytes.size(), line, out);
  }
};

}  // namespace

Outcome RunDecode(const Invocation& invocation, Streams& streams) {
  // Has to come first: operands 0 and 1 are read below without a look at the size.
  CheckTypeAndRest(invocation.operands, "decode", "a payload");
  const DatapointType& type = LookUpType(invocation.operands[0]);
  const RecordForm form = RecordFormOf(invocation);
  LineDecoder decoder{type, ValueRecordWriter(type, form), {}, {}};
  const bool batch = invocation.operands[1] == "-";
  std::string header;
  decoder.writer.Begin(batch, &header);
  // The header is held back until the payload is decoded, so one that throws leaves out untouched.
  if (!batch) {
    std::string out;
    decoder.Decode(JoinOperands(invocation.operands, 1), 0, &out);
    streams.out << header << out;
    return Outcome::kDone;
  }
  // In a batch the header goes out before the first line is read, so it is there for empty input
  // too.
  streams.out << header;
  const bool numbered = form != RecordForm::kText;
  return ForEachLine(streams, [&](std::string_view line, unsigned long number,
                                  std::string* out) {
    decoder.Decode(line, numbered ? number : 0, out);
  });
}

}  // namespace morvane_value
