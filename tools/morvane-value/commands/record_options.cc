// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "commands/record_options.h"

#include "text/errors.h"

namespace morvane_value {

RecordForm RecordFormOf(const Invocation& invocation) {
  // The pair of flags is refused before either is looked at; otherwise the json test below would
  // win and --csv would be dropped silently.
  if (invocation.json && invocation.csv) {
    throw UsageError("give --json or --csv, not both");
  }
  if (invocation.json) return RecordForm::kJson;
  return invocation.csv ? RecordForm::kCsv : RecordForm::kText;
}

RecordOptions RecordOptionsOf(const Invocation& invocation,
                              const AddressMap& map) {
  RecordOptions options;
  options.form = RecordFormOf(invocation);
  // An empty filter string means no --filter patterns to parse, so options.filter stays as
  // RecordOptions constructs it.
  if (!invocation.filter.empty()) {
    options.filter = AddressFilter(invocation.filter, map.style);
  }
  options.last = invocation.last;
  return options;
}

}  // namespace morvane_value
