// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Result lines of decode and encode.

#include "records/value_record.h"

#include "formats/codec.h"
#include "records/record_text.h"
#include "text/csv.h"
#include "text/hex.h"
#include "text/numbers.h"

namespace morvane_value {

// Leaves the object open, so the caller can add members of its own and has to close it.
void AppendTypeMembers(const DatapointType& type, JsonObject& object) {
  object.String("dpt", type.id)
      .String("name", type.name)
      .String("unit", type.unit);
}

// type is held by reference and must outlive the writer.
ValueRecordWriter::ValueRecordWriter(const DatapointType& type, RecordForm form)
    : _type(type),
      _form(form),
      _dpt(JsonString(type.id)),
      _name(JsonString(type.name)),
      _unit(JsonString(type.unit)) {}

void ValueRecordWriter::Begin(bool numbered, std::string* out) const {
  if (_form != RecordForm::kCsv) return;
  // numbered has to agree with the line given to Append: a line other than 0 writes the extra
  // column, and a mismatch shifts the row against its header.
  out->append(numbered ? "line,dpt,value,bytes" : "dpt,value,bytes");
  out->append(kCsvRowEnd);
}

void ValueRecordWriter::Append(const Value& value, const unsigned char* payload,
                               std::size_t size, unsigned long line,
                               std::string* out) const {
  if (_form == RecordForm::kText) {
    AppendValueText(_type, value, out);
    out->push_back('\n');
    return;
  }
  if (_form == RecordForm::kCsv) {
    if (line != 0) {
      AppendInteger(static_cast<long long>(line), out);
      out->push_back(',');
    }
    AppendCsvField(_type.id, out);
    out->push_back(',');
    // The field is escaped as a whole, so its text is put together first.
    std::string text;
    AppendValueText(_type, value, &text);
    AppendCsvField(text, out);
    out->push_back(',');
    AppendHex(payload, size, out);
    out->append(kCsvRowEnd);
    return;
  }
  JsonObject object(out);
  if (line != 0) object.Integer("line", static_cast<long long>(line));
  // The members of AppendTypeMembers, escaped once.
  object.Raw("dpt", _dpt).Raw("name", _name).Raw("unit", _unit);
  std::string* json = object.Member("value");
  const std::size_t start = json->size();
  AppendValueJson(_type, value, json);
  // start is the length before the value, so the text from there to the end of out is the value
  // alone, and only an exact null matches. The test has to precede the next member, which would
  // add to that text.
  if (out->compare(start, std::string::npos, "null") == 0) {
    object.Bool("invalid", true);
  }
  object.Hex("bytes", payload, size).Close();
  out->push_back('\n');
}

}  // namespace morvane_value
