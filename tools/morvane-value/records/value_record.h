// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The result line of decode and encode: the value as text, or with --json
// one object per value,
//   {"line":3,"dpt":"9.001","name":"temperature","unit":"°C","value":21.0,
//    "bytes":"0C 1A"}
// where "line" is there for lines from standard input, and a value that
// stands for "invalid" is null with "invalid":true; or with --csv a row of
// line (for lines from standard input), dpt, value and bytes after a
// header row.

#ifndef MORVANE_VALUE_RECORDS_VALUE_RECORD_H_
#define MORVANE_VALUE_RECORDS_VALUE_RECORD_H_

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/value.h"
#include "records/record_form.h"
#include "text/json_writer.h"

namespace morvane_value {

// Adds the members "dpt", "name" and "unit" of type.
void AppendTypeMembers(const DatapointType& type, JsonObject& object);

// Writes the lines of one type, its JSON members made once.
class ValueRecordWriter {
 public:
  ValueRecordWriter(const DatapointType& type, RecordForm form);

  // Appends what stands before the first line: the CSV header row, with a
  // line column when numbered.
  void Begin(bool numbered, std::string* out) const;

  // Appends the line for value, held by payload, and a newline. line: the
  // input line number, 0 for none.
  void Append(const Value& value, const unsigned char* payload,
              std::size_t size, unsigned long line, std::string* out) const;

 private:
  const DatapointType& _type;
  RecordForm _form;
  // The type's id, name and unit as JSON strings.
  std::string _dpt, _name, _unit;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_VALUE_RECORD_H_
