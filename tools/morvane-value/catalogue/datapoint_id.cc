// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading and writing datapoint-type ids.

#include "catalogue/datapoint_id.h"

#include "text/numbers.h"

namespace morvane_value {
namespace {

constexpr std::string_view kEtsSubtype = "DPST-";
constexpr std::string_view kEtsMainType = "DPT-";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One number of an id: one to three digits ("1", "001"), or four for 1000
// and above ("1000", not "0011").
bool ParseIdNumber(std::string_view digits, int* value) {
  unsigned long long number = 0;
  if (digits.size() > 4 ||
      ParseUnsigned(digits, 9999, &number) != NumberStatus::kOk ||
      (digits.size() == 4 && number < 1000)) {
    return false;
  }
  *value = static_cast<int>(number);
  return true;
}

}  // namespace

bool ParseDatapointId(std::string_view text, DatapointId* id) {
  DatapointId parsed;
  std::string_view main = text;
  std::string_view sub;
  bool has_sub = false;
  if (StartsWith(text, kEtsSubtype)) {
    // DPST-main-sub: the subtype is not optional.
    parsed.notation = DatapointIdNotation::kEts;
    const std::string_view rest = text.substr(kEtsSubtype.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    main = rest.substr(0, dash);
    sub = rest.substr(dash + 1);
    has_sub = true;
  } else if (StartsWith(text, kEtsMainType)) {
    // DPT-main: the main type alone.
    parsed.notation = DatapointIdNotation::kEts;
    main = text.substr(kEtsMainType.size());
  } else {
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
      main = text.substr(0, dot);
      sub = text.substr(dot + 1);
      has_sub = true;
    }
  }
  if (!ParseIdNumber(main, &parsed.main)) return false;
  if (has_sub && !ParseIdNumber(sub, &parsed.sub)) return false;
  *id = parsed;
  return true;
}

std::string DatapointIdText(const DatapointId& id) {
  std::string text;
  AppendInteger(id.main, &text);
  if (id.sub < 0) return text;
  text += '.';
  if (id.sub < 100) text += id.sub < 10 ? "00" : "0";
  AppendInteger(id.sub, &text);
  return text;
}

}  // namespace morvane_value
