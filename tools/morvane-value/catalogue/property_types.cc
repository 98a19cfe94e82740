// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Property datatypes by name and code.

#include "catalogue/property_types.h"

#include <climits>

#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using namespace Morvane;  // the PDT_ enumerators

// One row of kNames. FindPropertyDatatype matches names and codes against these rows alone, so a
// datatype without a row is found by neither.
struct NamedDatatype {
  const char* name;  // without the PDT_ prefix
  PropertyDatatype datatype;
};

constexpr NamedDatatype kNames[] = {
    {"CONTROL", PDT_CONTROL},
    {"CHAR", PDT_CHAR},
    {"UNSIGNED_CHAR", PDT_UNSIGNED_CHAR},
    {"INT", PDT_INT},
    {"UNSIGNED_INT", PDT_UNSIGNED_INT},
    {"KNX_FLOAT", PDT_KNX_FLOAT},
    {"DATE", PDT_DATE},
    {"TIME", PDT_TIME},
    {"LONG", PDT_LONG},
    {"UNSIGNED_LONG", PDT_UNSIGNED_LONG},
    {"FLOAT", PDT_FLOAT},
    {"DOUBLE", PDT_DOUBLE},
    {"CHAR_BLOCK", PDT_CHAR_BLOCK},
    {"POLL_GROUP_SETTING", PDT_POLL_GROUP_SETTING},
    {"SHORT_CHAR_BLOCK", PDT_SHORT_CHAR_BLOCK},
    {"DATE_TIME", PDT_DATE_TIME},
    {"VARIABLE_LENGTH", PDT_VARIABLE_LENGTH},
    {"GENERIC_01", PDT_GENERIC_01},
    {"GENERIC_02", PDT_GENERIC_02},
    {"GENERIC_03", PDT_GENERIC_03},
    {"GENERIC_04", PDT_GENERIC_04},
    {"GENERIC_05", PDT_GENERIC_05},
    {"GENERIC_06", PDT_GENERIC_06},
    {"GENERIC_07", PDT_GENERIC_07},
    {"GENERIC_08", PDT_GENERIC_08},
    {"GENERIC_09", PDT_GENERIC_09},
    {"GENERIC_10", PDT_GENERIC_10},
    {"GENERIC_11", PDT_GENERIC_11},
    {"GENERIC_12", PDT_GENERIC_12},
    {"GENERIC_13", PDT_GENERIC_13},
    {"GENERIC_14", PDT_GENERIC_14},
    {"GENERIC_15", PDT_GENERIC_15},
    {"GENERIC_16", PDT_GENERIC_16},
    {"GENERIC_17", PDT_GENERIC_17},
    {"GENERIC_18", PDT_GENERIC_18},
    {"GENERIC_19", PDT_GENERIC_19},
    {"GENERIC_20", PDT_GENERIC_20},
    {"UTF8", PDT_UTF8},
    {"VERSION", PDT_VERSION},
    {"ALARM_INFO", PDT_ALARM_INFO},
    {"BINARY_INFORMATION", PDT_BINARY_INFORMATION},
    {"BITSET8", PDT_BITSET8},
    {"BITSET16", PDT_BITSET16},
    {"ENUM8", PDT_ENUM8},
    {"SCALING", PDT_SCALING},
    {"NE_VL", PDT_NE_VL},
    {"NE_FL", PDT_NE_FL},
    {"FUNCTION", PDT_FUNCTION},
    {"ESCAPE", PDT_ESCAPE},
};

// Reads text as a code, in base 16 after a 0x or 0X prefix and in base 10 otherwise: "0x0F" loses
// its prefix and "0F" gives 15. *code is written only on success.
bool ParseCode(std::string_view text, int* code) {
  int base = 10;
  // The size test keeps a bare "0x" whole, so that stripping the prefix never leaves an empty
  // number.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long long number = 0;
  // INT_MAX as the upper limit makes the cast to int below lossless.
  if (ParseUnsigned(text, INT_MAX, &number, base) != NumberStatus::kOk) {
    return false;
  }
  *code = static_cast<int>(number);
  return true;
}

}  // namespace

// Text that reads as a number is compared with the codes only, all other text with the names only.
// Either way the first matching row wins, and *datatype stays untouched when there is none.
bool FindPropertyDatatype(std::string_view text, PropertyDatatype* datatype) {
  int code = -1;
  const bool numeric = ParseCode(text, &code);
  std::string_view name = text;
  // Strips the prefix only when something follows it, so "PDT_" alone is looked up as it stands.
  if (name.size() > 4 && EqualsIgnoringCase(name.substr(0, 4), "PDT_")) {
    name.remove_prefix(4);
  }
  for (const NamedDatatype& entry : kNames) {
    if ((numeric && entry.datatype == code) ||
        (!numeric && EqualsIgnoringCase(name, entry.name))) {
      *datatype = entry.datatype;
      return true;
    }
  }
  // A well-formed number ends here too when no row has that code.
  return false;
}

}  // namespace morvane_value
