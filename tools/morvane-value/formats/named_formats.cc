// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Codes with names (20.x in 8 bits, 23.x in 2, 31.101 in 3) and sets of
// named flags (21.x in 8 bits, 22.x in 16, 30.1010 in 24, 27.001 in 32). A
// code without a name prints as "reserved N" and is taken back in that
// form; a set flag without a name is refused, naming the bit.

#include <limits>

#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_string.h"
#include "text/json_writer.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

// Turns single-number values into text, JSON and payload bits, and back. The number is either a
// code looked up in the type's name list or a set of flags in which each name's code is a bit
// position. Between the functions of a row it travels as the raw number of a NumberValue. Flag
// decoding and both parsers refuse bad input with DataError; encoding only narrows the number, so
// it relies on parsing having kept it in range. The rows at the end tie each format's size to its
// functions.
constexpr std::string_view kReserved = "reserved ";

// --- codes -----------------------------------------------------------------

template <typename T, T (GroupValue::*Get)() const>
Value DecodeCode(const DatapointType&, const GroupValue& group) {
  return NumberValue{static_cast<long long>((group.*Get)())};
}

// The cast drops high bits without notice; the limit in ParseCode is what keeps a typed code
// inside the field. The 8 and 16 bit flag rows use this function too, since a set of flags is
// already one plain number.
template <typename T, void (GroupValue::*Set)(T)>
void EncodeCode(const DatapointType&, const Value& value, GroupValue* group) {
  (group->*Set)(static_cast<T>(std::get<NumberValue>(value).raw));
}

void CodeText(const DatapointType& type, const Value& value, std::string* out) {
  const long long code = std::get<NumberValue>(value).raw;
  if (const char* name = type.names.Find(code)) {
    out->append(name);
  } else {
    // A code without a name is still printed, as in "reserved 9", a form that ParseCode reads back
    // to 9.
    out->append(kReserved);
    AppendInteger(code, out);
  }
}

// A name, a code, or "reserved N"; max: the largest code the format holds.
template <long long kMax>
Value ParseCode(const DatapointType& type, std::string_view text) {
  std::string_view word = TrimBlanks(text);
  long long code = 0;
  // Names go first, so a name that itself began with "reserved" would still be found. A code found
  // here skips the kMax test below, so the codes in a type's name list must fit the format.
  if (FindCode(type.names, word, &code)) return NumberValue{code};
  // The word must be longer than the prefix, so something is left to parse: "reserved 9" leaves
  // "9".
  if (word.size() > kReserved.size() &&
      EqualsIgnoringCase(word.substr(0, kReserved.size()), kReserved)) {
    word = TrimBlanks(word.substr(kReserved.size()));
  }
  // For the 2-bit format kMax is 3, so "4" is refused here instead of losing its top bit in
  // EncodeCode.
  if (ParseInteger(word, &code) != NumberStatus::kOk || code < 0 ||
      code > kMax) {
    throw DataError(QuoteForTerminal(text) + " is not a value of " + type.id +
                    " (" + NameList(type.names) + ", or a code 0 to " +
                    std::to_string(kMax) + ")");
  }
  return NumberValue{code};
}

// A named code becomes a JSON string and an unnamed one a bare number, so a reader can tell them
// apart by type.
void CodeJson(const DatapointType& type, const Value& value, std::string* out) {
  const long long code = std::get<NumberValue>(value).raw;
  if (const char* name = type.names.Find(code)) {
    AppendJsonString(name, out);
  } else {
    AppendInteger(code, out);
  }
}

// 3 bits have no GroupValue accessor: the byte is read and written
// through BinaryData.
Value DecodeCode3(const DatapointType&, const GroupValue& group) {
  // The mask keeps the low three bits and ignores the rest of the byte: 0x0D gives 5.
  return NumberValue{group.GetRawData().GetUInt8Value(0) & 0x07};
}

void EncodeCode3(const DatapointType&, const Value& value, GroupValue* group) {
  BinaryData bytes;
  bytes.SetUInt8Value(
      0, static_cast<unsigned char>(std::get<NumberValue>(value).raw & 0x07));
  *group = GroupValue(bytes, 3);
}

// --- flags -----------------------------------------------------------------

Value CheckedFlags(const DatapointType& type, long long bits, int width) {
  // Reports the lowest set bit that has no name. With bits 0x05 and a name for bit 0 only, bit 0
  // passes and bit 2 throws. FlagsText and FlagsJson walk the names alone, so without this check
  // such a bit would vanish from the output.
  for (int bit = 0; bit < width; ++bit) {
    if ((bits >> bit & 1) != 0 && type.names.Find(bit) == nullptr) {
      throw DataError("bit " + std::to_string(bit) +
                      " is set but reserved in " + type.id);
    }
  }
  return NumberValue{bits};
}

template <typename T, T (GroupValue::*Get)() const>
Value DecodeFlags(const DatapointType& type, const GroupValue& group) {
  // For an unsigned type, digits is its number of bits, so the width checked follows from T: 8 or
  // 16 here.
  return CheckedFlags(type, static_cast<long long>((group.*Get)()),
                      std::numeric_limits<T>::digits);
}

// 24 and 32 flags: the bytes, most significant first, through BinaryData.
template <unsigned int kBits>
Value DecodeFlagBytes(const DatapointType& type, const GroupValue& group) {
  const BinaryData& bytes = group.GetRawData();
  long long bits = 0;
  for (unsigned int i = 0; i < kBits / 8; ++i) {
    // Byte 0 ends up highest: 01 02 03 becomes 0x010203, and flag 0 is the last bit of the last
    // byte. A long long holds 32 flags without reaching its sign bit.
    bits = bits << 8 | bytes.GetUInt8Value(i);
  }
  return CheckedFlags(type, bits, kBits);
}

template <unsigned int kBits>
void EncodeFlagBytes(const DatapointType&, const Value& value,
                     GroupValue* group) {
  const long long bits = std::get<NumberValue>(value).raw;
  BinaryData bytes;
  for (unsigned int i = 0; i < kBits / 8; ++i) {
    // The reverse of DecodeFlagBytes: for 24 bits the shifts are 16, 8 and 0, and the cast keeps
    // the low eight bits of each result.
    bytes.SetUInt8Value(
        i, static_cast<unsigned char>(bits >> (kBits - 8 * (i + 1))));
  }
  *group = GroupValue(bytes, kBits);
}

void FlagsText(const DatapointType& type, const Value& value,
               std::string* out) {
  const long long bits = std::get<NumberValue>(value).raw;
  bool any = false;
  // Flags print in the order of the name list, whatever their bit numbers.
  for (const EnumName& flag : type.names) {
    if ((bits >> flag.code & 1) == 0) continue;
    if (any) out->append(", ");
    out->append(flag.name);
    any = true;
  }
  if (!any) out->append("none");
}

// The names of the set flags, separated by commas, or "none".
Value ParseFlags(const DatapointType& type, std::string_view text) {
  long long bits = 0;
  std::string_view rest = TrimBlanks(text);
  // Blank text skips the loop below and gives 0 as well.
  if (EqualsIgnoringCase(rest, "none")) return NumberValue{0};
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Without a comma, find returns npos and substr takes all that is left.
    const std::string_view name = TrimBlanks(rest.substr(0, comma));
    long long bit = 0;
    if (!FindCode(type.names, name, &bit)) {
      throw DataError(QuoteForTerminal(name) + " is not a flag of " + type.id +
                      " (" + NameList(type.names) + "; or none)");
    }
    // A flag named twice sets the same bit again, with no effect. The shift is done in long long
    // because bit 31 would not fit a signed int.
    bits |= 1LL << bit;
    if (comma == std::string_view::npos) break;
    rest = TrimBlanks(rest.substr(comma + 1));
  }
  return NumberValue{bits};
}

void FlagsJson(const DatapointType& type, const Value& value,
               std::string* out) {
  const long long bits = std::get<NumberValue>(value).raw;
  JsonObject object(out);
  // Clear flags are written too, as false, so the keys are the same for each value of a type.
  for (const EnumName& flag : type.names) {
    object.Bool(flag.name, (bits >> flag.code & 1) != 0);
  }
  object.Close();
}

}  // namespace

// The argument of ParseCode has to match the bit size: 3 is the largest code of 2 bits, as 7 is
// for 3 bits and 255 for 8.
const FormatRow kEnum2Format = {
    Format::kEnum2,
    2,
    DecodeCode<unsigned char, &GroupValue::GetAsUnsigned2>,
    EncodeCode<unsigned char, &GroupValue::SetAsUnsigned2>,
    CodeText,
    ParseCode<3>,
    CodeJson};
const FormatRow kEnum8Format = {
    Format::kEnum8,
    8,
    DecodeCode<unsigned char, &GroupValue::GetAsUnsigned8>,
    EncodeCode<unsigned char, &GroupValue::SetAsUnsigned8>,
    CodeText,
    ParseCode<255>,
    CodeJson};
const FormatRow kEnum3Format = {Format::kEnum3, 3,        DecodeCode3,
                                EncodeCode3,    CodeText, ParseCode<7>,
                                CodeJson};
const FormatRow kFlags8Format = {
    Format::kFlags8,
    8,
    DecodeFlags<unsigned char, &GroupValue::GetAsUnsigned8>,
    EncodeCode<unsigned char, &GroupValue::SetAsUnsigned8>,
    FlagsText,
    ParseFlags,
    FlagsJson};
const FormatRow kFlags16Format = {
    Format::kFlags16,
    16,
    DecodeFlags<unsigned short, &GroupValue::GetAsUnsigned16>,
    EncodeCode<unsigned short, &GroupValue::SetAsUnsigned16>,
    FlagsText,
    ParseFlags,
    FlagsJson};
const FormatRow kFlags24Format = {Format::kFlags24,
                                  24,
                                  DecodeFlagBytes<24>,
                                  EncodeFlagBytes<24>,
                                  FlagsText,
                                  ParseFlags,
                                  FlagsJson};
const FormatRow kFlags32Format = {Format::kFlags32,
                                  32,
                                  DecodeFlagBytes<32>,
                                  EncodeFlagBytes<32>,
                                  FlagsText,
                                  ParseFlags,
                                  FlagsJson};

}  // namespace morvane_value
