// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// One JSON object appended to a string member by member: the braces, the
// commas, the member names and every string value are written here, the
// strings escaped by text/json_string.h.
//
//   JsonObject object(&out);
//   object.String("dpt", type.id).Integer("bits", 16).Null("min");
//   AppendValueJson(type, value, object.Member("value"));
//   object.Close();  // {"dpt":"9.001","bits":16,"min":null,"value":21.0}
//
// The members are inline: for a name written in the code, the test whether
// it needs escapes folds away, and a line of many members costs little
// more than the same line put together by hand.

#ifndef MORVANE_VALUE_TEXT_JSON_WRITER_H_
#define MORVANE_VALUE_TEXT_JSON_WRITER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/hex.h"
#include "text/numbers.h"

namespace morvane_value {

class JsonObject {
 public:
  // Appends '{' to *out, which the object appends to until Close.
  explicit JsonObject(std::string* out) : _out(out) { _out->push_back('{'); }

  JsonObject& String(std::string_view name, std::string_view value) {
    AppendString(value, Member(name));
    return *this;
  }
  // A string, or null when value is empty.
  JsonObject& StringOrNull(std::string_view name, std::string_view value) {
    return value.empty() ? Null(name) : String(name, value);
  }
  // A JSON value as it is ("21.0", "[1,2]").
  JsonObject& Raw(std::string_view name, std::string_view json) {
    Member(name)->append(json);
    return *this;
  }
  JsonObject& Integer(std::string_view name, long long value) {
    AppendInteger(value, Member(name));
    return *this;
  }
  // The shortest decimal that reads back as value (text/numbers.h).
  JsonObject& Number(std::string_view name, double value) {
    AppendShortest(value, Member(name));
    return *this;
  }
  JsonObject& Bool(std::string_view name, bool value) {
    return Raw(name, value ? "true" : "false");
  }
  JsonObject& Null(std::string_view name) { return Raw(name, "null"); }
  // size bytes as a string of hex bytes, "0C 1A" (text/hex.h).
  JsonObject& Hex(std::string_view name, const unsigned char* data,
                  std::size_t size) {
    std::string* out = Member(name);
    out->push_back('"');  // hex digits and spaces need no escapes
    AppendHex(data, size, out);
    out->push_back('"');
    return *this;
  }

  // Appends the member's name and returns the string the caller appends
  // the value to, for values that write themselves (AppendValueJson).
  std::string* Member(std::string_view name) {
    if (!_first) _out->push_back(',');
    _first = false;
    AppendString(name, _out);
    _out->push_back(':');
    return _out;
  }

  // A member whose value is an object of its own, to be closed before
  // this one's next member.
  JsonObject Object(std::string_view name) { return JsonObject(Member(name)); }

  // Appends '}'.
  void Close() { _out->push_back('}'); }

  // Appends text as a JSON string (text/json_string.h): between quotes as
  // it is when it is printable ASCII without quotes and backslashes.
  static void AppendString(std::string_view text, std::string* out) {
    if (NeedsEscapes(text)) {
      AppendEscaped(text, out);
    } else {
      out->push_back('"');
      out->append(text);
      out->push_back('"');
    }
  }

 private:
  static constexpr bool NeedsEscapes(std::string_view text) {
    for (const char c : text) {
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return true;
    }
    return false;
  }
  static void AppendEscaped(std::string_view text, std::string* out);

  std::string* _out;
  bool _first = true;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_JSON_WRITER_H_
