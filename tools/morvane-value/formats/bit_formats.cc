// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The short formats of one bit (1.x), a control bit and a value bit (2.x)
// and a direction bit and step code (3.x). The words of a bit's two states
// are the type's names for 0 and 1.

#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_writer.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::GroupValue;

// A state without a name in the type falls back to its digit, which ParseBit accepts as well, so
// the text can be read back.
const char* Word(const DatapointType& type, bool bit) {
  const char* name = type.names.Find(bit ? 1 : 0);
  return name != nullptr ? name : (bit ? "1" : "0");
}

// One of the two state words of a bit, "0"/"1" or "false"/"true".
bool ParseBit(std::string_view text, const DatapointType& type) {
  long long code = 0;
  // The type's own words are tried first, so they take precedence over the general spellings
  // below.
  if (FindCode(type.names, text, &code)) return code != 0;
  if (text == "1" || EqualsIgnoringCase(text, "true")) return true;
  if (text == "0" || EqualsIgnoringCase(text, "false")) return false;
  // A type whose name list is just "0, 1" would have those digits twice in the message, because
  // the fixed ending already lists them; the list is dropped in that case.
  std::string words = NameList(type.names);
  if (words == "0, 1") words.clear();
  if (!words.empty()) words += ", ";
  throw DataError(QuoteForTerminal(text) + " is not a value of " + type.id +
                  " (" + words + "0, 1, false, true)");
}

void AppendBool(bool b, std::string* out) { out->append(b ? "true" : "false"); }

// --- 1.x ------------------------------------------------------------------

Value DecodeBoolean(const DatapointType&, const GroupValue& group) {
  return BitValue{group.GetAsBoolean()};
}

void EncodeBoolean(const DatapointType&, const Value& value,
                   GroupValue* group) {
  // The value must hold the alternative that this format's decode or parse produced; with any
  // other, std::get throws std::bad_variant_access. The same goes for the other encode, text and
  // JSON functions here.
  group->SetAsBoolean(std::get<BitValue>(value).bit);
}

void BooleanText(const DatapointType& type, const Value& value,
                 std::string* out) {
  out->append(Word(type, std::get<BitValue>(value).bit));
}

Value ParseBoolean(const DatapointType& type, std::string_view text) {
  return BitValue{ParseBit(TrimBlanks(text), type)};
}

void BooleanJson(const DatapointType&, const Value& value, std::string* out) {
  AppendBool(std::get<BitValue>(value).bit, out);
}

// --- 2.x ------------------------------------------------------------------

Value DecodeControlled(const DatapointType&, const GroupValue& group) {
  const unsigned char field = group.GetAsUnsigned2();
  // Bit 1 is the control bit and bit 0 the value: a field of 2 gives control true and value false.
  // EncodeControlled puts the two back in the same places.
  return ControlledValue{(field & 0x02) != 0, (field & 0x01) != 0};
}

void EncodeControlled(const DatapointType&, const Value& value,
                      GroupValue* group) {
  const ControlledValue& v = std::get<ControlledValue>(value);
  group->SetAsUnsigned2(
      static_cast<unsigned char>((v.control ? 0x02 : 0) | (v.bit ? 1 : 0)));
}

void ControlledText(const DatapointType& type, const Value& value,
                    std::string* out) {
  const ControlledValue& v = std::get<ControlledValue>(value);
  // The control bit is written as a digit, never as a word, since ParseControlled takes nothing
  // but 0 or 1 in that place.
  out->append(v.control ? "1 " : "0 ");
  out->append(Word(type, v.bit));
}

// The control bit, then the value: "1 0", "1 on".
Value ParseControlled(const DatapointType& type, std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  // Splits at the first blank, so the value may itself be a name of several words. With no blank,
  // space is npos and control is the whole text.
  const std::size_t space = trimmed.find_first_of(" \t");
  const std::string_view control = trimmed.substr(0, space);
  // The npos test also protects the substr(space) below, which would throw std::out_of_range for
  // npos.
  if (space == std::string_view::npos || (control != "0" && control != "1")) {
    throw DataError(QuoteForTerminal(text) +
                    " is not a control bit and a value (e.g. '1 " +
                    Word(type, true) + "')");
  }
  return ControlledValue{control == "1",
                         ParseBit(TrimBlanks(trimmed.substr(space)), type)};
}

void ControlledJson(const DatapointType&, const Value& value,
                    std::string* out) {
  const ControlledValue& v = std::get<ControlledValue>(value);
  // The value is a plain boolean here, not the type's word as in the text form.
  JsonObject(out).Bool("control", v.control).Bool("value", v.bit).Close();
}

// --- 3.x ------------------------------------------------------------------

Value DecodeStep(const DatapointType&, const GroupValue& group) {
  const unsigned char field = group.GetAsUnsigned4();
  // Bit 3 is the direction and the low three bits are the step code: 0x0B gives increase true and
  // step 3.
  return StepValue{(field & 0x08) != 0, field & 0x07};
}

void EncodeStep(const DatapointType&, const Value& value, GroupValue* group) {
  const StepValue& v = std::get<StepValue>(value);
  // The mask keeps a step above 7 from spilling into the direction bit. Increase with step 3 gives
  // 0x08 | 0x03, which is 0x0B.
  group->SetAsUnsigned4(
      static_cast<unsigned char>((v.increase ? 0x08 : 0) | (v.step & 0x07)));
}

void StepText(const DatapointType& type, const Value& value, std::string* out) {
  const StepValue& v = std::get<StepValue>(value);
  out->append(Word(type, v.increase));
  out->push_back(' ');
  // Adding to '0' yields a digit just for 0 to 9; decoding and parsing both keep the step within 0
  // to 7.
  out->push_back(static_cast<char>('0' + v.step));
}

// The direction, then the step code: "increase 3".
Value ParseStep(const DatapointType& type, std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  // Splits at the last blank, unlike ParseControlled, because the number comes last and the
  // direction may be a name of several words. In "increase 3" the blank is at 8, leaving
  // "increase" and "3".
  const std::size_t space = trimmed.find_last_of(" \t");
  if (space == std::string_view::npos) {
    throw DataError(QuoteForTerminal(text) +
                    " is not a direction and a step code (e.g. '" +
                    Word(type, true) + " 3')");
  }
  StepValue v;
  v.increase = ParseBit(TrimBlanks(trimmed.substr(0, space)), type);
  v.step = static_cast<int>(
      ParseWholeInRange(trimmed.substr(space + 1), type, 0, 7));
  return v;
}

void StepJson(const DatapointType&, const Value& value, std::string* out) {
  const StepValue& v = std::get<StepValue>(value);
  // The direction appears under the member "control", with true for increase.
  JsonObject(out)
      .Bool("control", v.increase)
      .Integer("stepcode", v.step)
      .Close();
}

}  // namespace

// The initializers are positional: format, width in bits, then decode, encode, text, parse and
// JSON. The width has to agree with the GroupValue accessors the functions use: 1 for the boolean,
// 2 for control and value, 4 for direction and step code.
const FormatRow kBooleanFormat = {Format::kBoolean, 1,           DecodeBoolean,
                                  EncodeBoolean,    BooleanText, ParseBoolean,
                                  BooleanJson};
const FormatRow kControlledFormat = {Format::kControlled, 2,
                                     DecodeControlled,    EncodeControlled,
                                     ControlledText,      ParseControlled,
                                     ControlledJson};
const FormatRow kStepFormat = {Format::kStep, 4,         DecodeStep, EncodeStep,
                               StepText,      ParseStep, StepJson};

}  // namespace morvane_value
