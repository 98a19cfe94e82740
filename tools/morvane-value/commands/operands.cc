// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Operands the commands share.

#include "commands/operands.h"

#include "catalogue/catalogue.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

// Helpers that check the words after a command and turn them into a catalogue row and one text.
// CheckTypeAndRest ensures at least two operands, so after it operands[0] and operands[1] can be
// indexed.
const DatapointType& LookUpType(std::string_view id) {
  const DatapointType* type = FindDatapointType(id);
  if (type == nullptr) {
    throw UsageError("unknown datapoint type " + QuoteForTerminal(id),
                     "morvane-value list shows the known types");
  }
  return *type;
}

std::string JoinOperands(const std::vector<std::string>& operands,
                         std::size_t first) {
  std::string text;
  // Words "21.5" and "C" from index 1 give "21.5 C"; a first at or past the end gives an empty
  // text.
  for (std::size_t i = first; i < operands.size(); ++i) {
    if (i > first) text += ' ';
    text += operands[i];
  }
  return text;
}

void CheckTypeAndRest(const std::vector<std::string>& operands,
                      const char* command, const char* what) {
  if (operands.size() < 2) {
    throw UsageError(std::string(command) + " needs a datapoint type and " +
                     what);
  }
  if (operands.size() > 2 && operands[1] == "-") {
    throw UsageError("'-' (lines from standard input) stands alone");
  }
}

}  // namespace morvane_value
