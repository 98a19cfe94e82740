// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// pdt-size NAME|CODE: the size in bytes of a KNX property datatype.

#include <ostream>

#include "catalogue/property_types.h"
#include "commands/commands.h"
#include "morvane/property_info.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

Outcome RunPdtSize(const Invocation& invocation, Streams& streams) {
  if (invocation.operands.size() != 1) {
    throw UsageError("pdt-size needs one property datatype name or code");
  }
  Morvane::PropertyDatatype datatype = Morvane::PDT_INVALID;
  if (!FindPropertyDatatype(invocation.operands[0], &datatype)) {
    throw UsageError("unknown property datatype " +
                     QuoteForTerminal(invocation.operands[0]));
  }
  streams.out << Morvane::PropertyInfo::Instance()->GetPropertySize(datatype)
              << '\n';
  return Outcome::kDone;
}

}  // namespace morvane_value
