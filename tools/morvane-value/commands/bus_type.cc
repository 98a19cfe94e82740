// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Finding the datapoint type of write and read.

#include "commands/bus_type.h"

#include "catalogue/catalogue.h"
#include "catalogue/datapoint_id.h"
#include "commands/bus_record.h"
#include "commands/operands.h"
#include "formats/payload.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// Whether word names the main type of mapped alone ("9" for 9.001).
bool NamesMainTypeOf(const std::string& word, const DatapointType& mapped) {
  DatapointId id, of_mapped;
  return ParseDatapointId(word, &id) && id.sub < 0 &&
         ParseDatapointId(mapped.id, &of_mapped) && of_mapped.main == id.main;
}

// Whether the words from from on are a value of type.
bool IsValue(const std::vector<std::string>& words, std::size_t from,
             const DatapointType& type) {
  try {
    EncodePayload(type, JoinOperands(words, from));
    return true;
  } catch (const DataError&) {
    return false;
  }
}

}  // namespace

BusType ResolveBusType(const BusOperands& operands, const BusRecorder& recorder,
                       std::uint16_t address, bool with_value) {
  const std::vector<std::string>& words = operands.words;
  const DatapointType* mapped = recorder.TypeOf(address);
  BusType found;
  if (words.size() < 2) {
    if (mapped == nullptr && !with_value) return found;  // read: the bytes
    if (mapped == nullptr) {
      throw UsageError("no datapoint type for " + QuoteForTerminal(words[0]),
                       "give one after the address, or a --project or --map "
                       "file that names it");
    }
    found.type = mapped;
    found.value_from = 1;
  } else if (mapped == nullptr) {
    found.type = &LookUpType(words[1]);
    found.value_from = 2;
  } else {
    // With the file's type, a DPT operand is the file's type or the value.
    // Its main type alone names it too, for write where the words after it
    // are a value of it (else "9 °C" is the value).
    const bool names_mapped =
        FindDatapointType(words[1]) == mapped ||
        (NamesMainTypeOf(words[1], *mapped) &&
         (!with_value || (words.size() > 2 && IsValue(words, 2, *mapped))));
    found.type = with_value || names_mapped ? mapped : &LookUpType(words[1]);
    found.value_from = with_value && !names_mapped ? 1 : 2;
  }
  if (!with_value && words.size() > found.value_from) {
    throw UsageError("read takes a group address and a datapoint type, not " +
                     QuoteForTerminal(words[found.value_from]));
  }
  return found;
}

}  // namespace morvane_value
