// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Formats of several fields: colours, tariff energy, scene control, DALI
// diagnostics and the like. No GroupValue accessor reads them, so each is
// described once as a layout of bit fields and read and written through
// the payload's BinaryData; one set of functions serves every layout.
//
// As text, a record is its fields as NAME=VALUE words in layout order,
// "red=255 green=128 blue=0", and encode takes the same words in any
// order; as JSON it is an object with one member per field. The kinds of
// fields are in record_fields.h.

#include <algorithm>
#include <iterator>

#include "text/errors.h"
#include "formats/families.h"
#include "formats/format_helpers.h"
#include "formats/record_fields.h"
#include "text/escape.h"
#include "text/json_writer.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

struct Layout {
  Format format;
  unsigned int bits;
  const Field* fields;
  std::size_t count;
};

// Fields that recur.
constexpr Scale kPercent8 = {100, 255, 1};
constexpr Field Flag(const char* name, unsigned int offset) {
  return {name, offset, 1, &kFlagField};
}
constexpr Field Byte(const char* name, unsigned int offset) {
  return {name, offset, 8, &kNumberField, 0, 255};
}
constexpr Field Percent(const char* name, unsigned int offset) {
  return {name, offset, 8, &kNumberField, 0, 100, kPercent8, "%"};
}
constexpr Field Step(const char* name, unsigned int offset) {
  return {name, offset, 4, &kStepField};
}
constexpr Field Address(unsigned int offset) {
  return {"address", offset, 6, &kNumberField, 0, 63};
}

constexpr EnumName kModes[] = {{1, "0"}, {2, "1"}, {4, "2"}};
constexpr Field kStatusMode[] = {
    Flag("A", 0), Flag("B", 1),
    Flag("C", 2), Flag("D", 3),
    Flag("E", 4), {"mode", 5, 3, &kNameField, 0, 0, {}, "", false, kModes}};

constexpr Field kAccessData[] = {{"code", 0, 24, &kCodeField, 0, 999999},
                                 Flag("error", 24),
                                 Flag("permission", 25),
                                 Flag("rightToLeft", 26),
                                 Flag("encrypted", 27),
                                 {"index", 28, 4, &kNumberField, 0, 15}};

constexpr EnumName kSceneModes[] = {{0, "activate"}, {1, "learn"}};
constexpr Field kSceneControl[] = {
    {"control", 0, 1, &kNameField, 0, 0, {}, "", false, kSceneModes},
    {"scene", 2, 6, &kNumberField, 0, 63}};

constexpr Field kSceneInfo[] = {Flag("inactive", 1),
                                {"scene", 2, 6, &kNumberField, 0, 63}};

constexpr Field kRgb[] = {Byte("red", 0), Byte("green", 8), Byte("blue", 16)};

constexpr Field kTariffEnergy[] = {{"energy",
                                    0,
                                    32,
                                    &kNumberField,
                                    -2147483648.0,
                                    2147483647.0,
                                    {},
                                    "Wh",
                                    true},
                                   {"tariff", 32, 8, &kNumberField, 0, 254},
                                   Flag("tariffInvalid", 46),
                                   Flag("energyInvalid", 47)};

constexpr Field kGearDiagnostic[] = {
    Flag("convertorError", 5), Flag("ballastFailure", 6),
    Flag("lampFailure", 7),    Flag("read", 8),
    Flag("groupAddress", 9),   Address(10)};

constexpr Field kDaliDiagnostic[] = {Flag("ballastFailure", 0),
                                     Flag("lampFailure", 1), Address(2)};

constexpr Scale kChromaticity = {1, 65535, 5};
constexpr Field kXyY[] = {{"x", 0, 16, &kNumberField, 0, 1, kChromaticity},
                          {"y", 16, 16, &kNumberField, 0, 1, kChromaticity},
                          Percent("brightness", 32),
                          Flag("colourValid", 46),
                          Flag("brightnessValid", 47)};

constexpr Field kColourTransition[] = {
    {"duration", 0, 16, &kNumberField, 0, 6553500, {100, 1, 0}, "ms"},
    {"colourTemperature", 16, 16, &kNumberField, 0, 65535, {}, "K"},
    Percent("brightness", 32),
    Flag("durationValid", 45),
    Flag("colourTemperatureValid", 46),
    Flag("brightnessValid", 47)};

constexpr Field kColourControl[] = {
    Step("colourTemperature", 4), Step("brightness", 12),
    Flag("colourTemperatureValid", 22), Flag("brightnessValid", 23)};

constexpr Field kRgbw[] = {Percent("red", 0),     Percent("green", 8),
                           Percent("blue", 16),   Percent("white", 24),
                           Flag("redValid", 44),  Flag("greenValid", 45),
                           Flag("blueValid", 46), Flag("whiteValid", 47)};

constexpr Field kRgbwControl[] = {
    Step("red", 4),        Step("green", 12),     Step("blue", 20),
    Step("white", 28),     Flag("redValid", 36),  Flag("greenValid", 37),
    Flag("blueValid", 38), Flag("whiteValid", 39)};

constexpr Field kRgbControl[] = {Step("red", 4), Step("green", 12),
                                 Step("blue", 20)};

// Calimero's order: the fading time, then y before x.
constexpr Field kXyYTransition[] = {
    {"duration", 0, 16, &kNumberField, 0, 6553500, {100, 1, 0}, "ms"},
    {"y", 16, 16, &kNumberField, 0, 1, kChromaticity},
    {"x", 32, 16, &kNumberField, 0, 1, kChromaticity},
    Percent("brightness", 48),
    Flag("colourValid", 62),
    Flag("brightnessValid", 63)};

constexpr Field kXyYControl[] = {
    Step("x", 4),       Step("y", 12),      Step("brightness", 20),
    Flag("xValid", 29), Flag("yValid", 30), Flag("brightnessValid", 31)};

constexpr Field kVersion[] = {{"magic", 0, 5, &kNumberField, 0, 31},
                              {"version", 5, 5, &kNumberField, 0, 31},
                              {"revision", 10, 6, &kNumberField, 0, 63}};

constexpr Field kSerialNumber[] = {
    {"manufacturer", 0, 16, &kNumberField, 0, 65535},
    {"number", 16, 32, &kNumberField, 0, 4294967295.0}};

template <std::size_t N>
constexpr Layout Make(Format format, unsigned int bits,
                      const Field (&fields)[N]) {
  static_assert(N <= kMaxFields, "FieldsValue holds kMaxFields fields");
  return {format, bits, fields, N};
}

constexpr Layout kLayouts[] = {
    Make(Format::kStatusMode, 8, kStatusMode),
    Make(Format::kAccessData, 32, kAccessData),
    Make(Format::kSceneControl, 8, kSceneControl),
    Make(Format::kSceneInfo, 8, kSceneInfo),
    Make(Format::kRgb, 24, kRgb),
    Make(Format::kTariffEnergy, 48, kTariffEnergy),
    Make(Format::kGearDiagnostic, 16, kGearDiagnostic),
    Make(Format::kDaliDiagnostic, 8, kDaliDiagnostic),
    Make(Format::kXyY, 48, kXyY),
    Make(Format::kColourTransition, 48, kColourTransition),
    Make(Format::kColourControl, 24, kColourControl),
    Make(Format::kRgbw, 48, kRgbw),
    Make(Format::kRgbwControl, 40, kRgbwControl),
    Make(Format::kRgbControl, 24, kRgbControl),
    Make(Format::kXyYTransition, 64, kXyYTransition),
    Make(Format::kXyYControl, 32, kXyYControl),
    Make(Format::kVersion, 16, kVersion),
    Make(Format::kSerialNumber, 48, kSerialNumber),
};

const Layout& LayoutOf(const DatapointType& type) {
  for (const Layout& layout : kLayouts) {
    if (layout.format == type.format) return layout;
  }
  throw std::logic_error(std::string("no field layout for ") + type.id);
}

const Field* begin(const Layout& l) { return l.fields; }
const Field* end(const Layout& l) { return l.fields + l.count; }

// --- bits ------------------------------------------------------------------

unsigned long long ReadBits(const BinaryData& bytes, unsigned int bits) {
  unsigned long long word = 0;
  for (unsigned int i = 0; i < bits / 8; ++i) {
    word = (word << 8) | bytes.GetUInt8Value(i);
  }
  return word;
}

long long FieldOf(unsigned long long word, unsigned int bits, const Field& f) {
  const unsigned long long mask = (1ull << f.width) - 1;
  const unsigned long long raw = (word >> (bits - f.offset - f.width)) & mask;
  if (f.is_signed && (raw >> (f.width - 1)) != 0) {
    return static_cast<long long>(raw | ~mask);
  }
  return static_cast<long long>(raw);
}

// --- the codec ---------------------------------------------------------------

Value DecodeRecord(const DatapointType& type, const GroupValue& group) {
  const Layout& layout = LayoutOf(type);
  const unsigned long long word = ReadBits(group.GetRawData(), layout.bits);
  FieldsValue v;
  for (std::size_t i = 0; i < layout.count; ++i) {
    const Field& f = layout.fields[i];
    const long long raw = FieldOf(word, layout.bits, f);
    f.kind->check(type, f, raw);
    v.raw[i] = raw;
  }
  return v;
}

void EncodeRecord(const DatapointType& type, const Value& value,
                  GroupValue* group) {
  const Layout& layout = LayoutOf(type);
  const FieldsValue& v = std::get<FieldsValue>(value);
  unsigned long long word = 0;
  for (std::size_t i = 0; i < layout.count; ++i) {
    const Field& f = layout.fields[i];
    const unsigned long long mask = (1ull << f.width) - 1;
    word |= (static_cast<unsigned long long>(v.raw[i]) & mask)
            << (layout.bits - f.offset - f.width);
  }
  BinaryData bytes;
  for (unsigned int i = 0; i < layout.bits / 8; ++i) {
    bytes.SetUInt8Value(
        i, static_cast<unsigned char>(word >> (layout.bits - 8 * (i + 1))));
  }
  *group = GroupValue(bytes, layout.bits);
}

void RecordText(const DatapointType& type, const Value& value,
                std::string* out) {
  const Layout& layout = LayoutOf(type);
  const FieldsValue& v = std::get<FieldsValue>(value);
  for (std::size_t i = 0; i < layout.count; ++i) {
    if (i > 0) out->push_back(' ');
    out->append(layout.fields[i].name);
    out->push_back('=');
    layout.fields[i].kind->text(layout.fields[i], v.raw[i], out);
  }
}

std::string FieldList(const Layout& layout) {
  std::string list;
  for (const Field& f : layout) {
    if (!list.empty()) list += ' ';
    list += f.name;
  }
  return list;
}

Value ParseRecord(const DatapointType& type, std::string_view text) {
  const Layout& layout = LayoutOf(type);
  FieldsValue v;
  bool seen[kMaxFields] = {};
  for (std::string_view word : SplitWords(text)) {
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const Field* f = std::find_if(
        begin(layout), end(layout),
        [&](const Field& x) { return EqualsIgnoringCase(name, x.name); });
    if (equals == std::string_view::npos || f == end(layout)) {
      throw DataError(QuoteForTerminal(word) + " is not a field of " + type.id +
                      " (NAME=VALUE with NAME one of " + FieldList(layout) +
                      ")");
    }
    const std::size_t i = static_cast<std::size_t>(f - layout.fields);
    if (seen[i]) {
      throw DataError(std::string("field ") + f->name + " given twice");
    }
    seen[i] = true;
    v.raw[i] = f->kind->parse(type, *f, word.substr(equals + 1));
  }
  for (std::size_t i = 0; i < layout.count; ++i) {
    if (!seen[i]) {
      throw DataError(std::string("field ") + layout.fields[i].name +
                      " missing; " + type.id + " takes " + FieldList(layout));
    }
  }
  return v;
}

void RecordJson(const DatapointType& type, const Value& value,
                std::string* out) {
  const Layout& layout = LayoutOf(type);
  const FieldsValue& v = std::get<FieldsValue>(value);
  JsonObject object(out);
  for (std::size_t i = 0; i < layout.count; ++i) {
    const Field& f = layout.fields[i];
    f.kind->json(f, v.raw[i], object.Member(f.name));
  }
  object.Close();
}

constexpr FormatRow Row(Format format) {
  unsigned int bits = 0;
  for (const Layout& layout : kLayouts) {
    if (layout.format == format) bits = layout.bits;
  }
  return {format,     bits,        DecodeRecord, EncodeRecord,
          RecordText, ParseRecord, RecordJson};
}

}  // namespace

const FormatRow kStatusModeFormat = Row(Format::kStatusMode);
const FormatRow kAccessDataFormat = Row(Format::kAccessData);
const FormatRow kSceneControlFormat = Row(Format::kSceneControl);
const FormatRow kSceneInfoFormat = Row(Format::kSceneInfo);
const FormatRow kRgbFormat = Row(Format::kRgb);
const FormatRow kTariffEnergyFormat = Row(Format::kTariffEnergy);
const FormatRow kGearDiagnosticFormat = Row(Format::kGearDiagnostic);
const FormatRow kDaliDiagnosticFormat = Row(Format::kDaliDiagnostic);
const FormatRow kXyYFormat = Row(Format::kXyY);
const FormatRow kColourTransitionFormat = Row(Format::kColourTransition);
const FormatRow kColourControlFormat = Row(Format::kColourControl);
const FormatRow kRgbwFormat = Row(Format::kRgbw);
const FormatRow kRgbwControlFormat = Row(Format::kRgbwControl);
const FormatRow kRgbControlFormat = Row(Format::kRgbControl);
const FormatRow kXyYTransitionFormat = Row(Format::kXyYTransition);
const FormatRow kXyYControlFormat = Row(Format::kXyYControl);
const FormatRow kVersionFormat = Row(Format::kVersion);
const FormatRow kSerialNumberFormat = Row(Format::kSerialNumber);

}  // namespace morvane_value
