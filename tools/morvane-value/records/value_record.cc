// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Result lines of decode and encode.

#include "records/value_record.h"

#include "formats/codec.h"
#include "text/hex.h"
#include "text/json_string.h"
#include "text/numbers.h"

namespace morvane_value {

void AppendTypeMembers(const DatapointType& type, std::string* out) {
  out->append("\"dpt\":");
  AppendJsonString(type.id, out);
  out->append(",\"name\":");
  AppendJsonString(type.name, out);
  out->append(",\"unit\":");
  AppendJsonString(type.unit, out);
}

ValueRecordWriter::ValueRecordWriter(const DatapointType& type, bool json)
    : _type(type), _json(json) {
  AppendTypeMembers(type, &_members);
}

void ValueRecordWriter::Append(const Value& value, const unsigned char* payload,
                               std::size_t size, unsigned long line,
                               std::string* out) const {
  if (!_json) {
    AppendValueText(_type, value, out);
    out->push_back('\n');
    return;
  }
  out->push_back('{');
  if (line != 0) {
    out->append("\"line\":");
    AppendInteger(static_cast<long long>(line), out);
    out->push_back(',');
  }
  out->append(_members);
  out->append(",\"value\":");
  const std::size_t start = out->size();
  AppendValueJson(_type, value, out);
  if (out->compare(start, std::string::npos, "null") == 0) {
    out->append(",\"invalid\":true");
  }
  out->append(",\"bytes\":\"");
  AppendHex(payload, size, out);
  out->append("\"}\n");
}

}  // namespace morvane_value
