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
// order; as JSON it is an object with one member per field. A field's
// VALUE is a number (with its unit attached: "50.2%"), true or false for a
// flag, a name, a decimal code, or a step (+3: increase by step code 3,
// -0: decrease, break).

#include <algorithm>
#include <iterator>

#include "errors.h"
#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/escape.h"
#include "text/json_string.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

enum class Kind {
  kNumber,  // an unsigned or signed number, scaled, within [min, max]
  kFlag,    // one bit: true or false
  kName,    // a code that must be one of names
  kCode,    // binary-coded decimal digits, within [min, max]
  kStep,    // 4 bits: direction and step code
};

struct Field {
  const char* name;
  unsigned int offset;  // of its first bit, 0 the top bit of byte 0
  unsigned int width;   // in bits
  Kind kind;
  double min = 0, max = 0;
  Scale scale = {};
  const char* unit = "";
  bool is_signed = false;
  Names names = {};
};

struct Layout {
  Format format;
  unsigned int bits;
  const Field* fields;
  std::size_t count;
};

// Fields that recur.
constexpr Scale kPercent8 = {100, 255, 1};
constexpr Field Flag(const char* name, unsigned int offset) {
  return {name, offset, 1, Kind::kFlag};
}
constexpr Field Byte(const char* name, unsigned int offset) {
  return {name, offset, 8, Kind::kNumber, 0, 255};
}
constexpr Field Percent(const char* name, unsigned int offset) {
  return {name, offset, 8, Kind::kNumber, 0, 100, kPercent8, "%"};
}
constexpr Field Step(const char* name, unsigned int offset) {
  return {name, offset, 4, Kind::kStep};
}
constexpr Field Address(unsigned int offset) {
  return {"address", offset, 6, Kind::kNumber, 0, 63};
}

constexpr EnumName kModes[] = {{1, "0"}, {2, "1"}, {4, "2"}};
constexpr Field kStatusMode[] = {
    Flag("A", 0), Flag("B", 1), Flag("C", 2), Flag("D", 3), Flag("E", 4),
    {"mode", 5, 3, Kind::kName, 0, 0, {}, "", false, kModes}};

constexpr Field kAccessData[] = {
    {"code", 0, 24, Kind::kCode, 0, 999999},
    Flag("error", 24),
    Flag("permission", 25),
    Flag("rightToLeft", 26),
    Flag("encrypted", 27),
    {"index", 28, 4, Kind::kNumber, 0, 15}};

constexpr EnumName kSceneModes[] = {{0, "activate"}, {1, "learn"}};
constexpr Field kSceneControl[] = {
    {"control", 0, 1, Kind::kName, 0, 0, {}, "", false, kSceneModes},
    {"scene", 2, 6, Kind::kNumber, 0, 63}};

constexpr Field kSceneInfo[] = {Flag("inactive", 1),
                                {"scene", 2, 6, Kind::kNumber, 0, 63}};

constexpr Field kRgb[] = {Byte("red", 0), Byte("green", 8), Byte("blue", 16)};

constexpr Field kTariffEnergy[] = {
    {"energy", 0, 32, Kind::kNumber, -2147483648.0, 2147483647.0, {}, "Wh",
     true},
    {"tariff", 32, 8, Kind::kNumber, 0, 254},
    Flag("tariffInvalid", 46),
    Flag("energyInvalid", 47)};

constexpr Field kGearDiagnostic[] = {
    Flag("convertorError", 5), Flag("ballastFailure", 6),
    Flag("lampFailure", 7),    Flag("read", 8),
    Flag("groupAddress", 9),   Address(10)};

constexpr Field kDaliDiagnostic[] = {Flag("ballastFailure", 0),
                                     Flag("lampFailure", 1), Address(2)};

constexpr Scale kChromaticity = {1, 65535, 5};
constexpr Field kXyY[] = {
    {"x", 0, 16, Kind::kNumber, 0, 1, kChromaticity},
    {"y", 16, 16, Kind::kNumber, 0, 1, kChromaticity},
    Percent("brightness", 32),
    Flag("colourValid", 46),
    Flag("brightnessValid", 47)};

constexpr Field kColourTransition[] = {
    {"duration", 0, 16, Kind::kNumber, 0, 6553500, {100, 1, 0}, "ms"},
    {"colourTemperature", 16, 16, Kind::kNumber, 0, 65535, {}, "K"},
    Percent("brightness", 32),
    Flag("durationValid", 45),
    Flag("colourTemperatureValid", 46),
    Flag("brightnessValid", 47)};

constexpr Field kColourControl[] = {
    Step("colourTemperature", 4), Step("brightness", 12),
    Flag("colourTemperatureValid", 22), Flag("brightnessValid", 23)};

constexpr Field kRgbw[] = {
    Percent("red", 0),     Percent("green", 8),   Percent("blue", 16),
    Percent("white", 24),  Flag("redValid", 44),  Flag("greenValid", 45),
    Flag("blueValid", 46), Flag("whiteValid", 47)};

constexpr Field kRgbwControl[] = {
    Step("red", 4),        Step("green", 12),      Step("blue", 20),
    Step("white", 28),     Flag("redValid", 36),   Flag("greenValid", 37),
    Flag("blueValid", 38), Flag("whiteValid", 39)};

constexpr Field kRgbControl[] = {Step("red", 4), Step("green", 12),
                                 Step("blue", 20)};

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

long long FieldOf(unsigned long long word, unsigned int bits,
                  const Field& f) {
  const unsigned long long mask = (1ull << f.width) - 1;
  const unsigned long long raw = (word >> (bits - f.offset - f.width)) & mask;
  if (f.is_signed && (raw >> (f.width - 1)) != 0) {
    return static_cast<long long>(raw | ~mask);
  }
  return static_cast<long long>(raw);
}

// Digits of a binary-coded decimal code, or -1 for a nibble above 9.
long long DecimalOf(long long raw, unsigned int width) {
  long long n = 0;
  for (int shift = static_cast<int>(width) - 4; shift >= 0; shift -= 4) {
    const long long digit = (raw >> shift) & 0x0F;
    if (digit > 9) return -1;
    n = n * 10 + digit;
  }
  return n;
}

long long CodedOf(long long n, unsigned int width) {
  long long raw = 0;
  for (unsigned int shift = 0; shift < width; shift += 4) {
    raw |= (n % 10) << shift;
    n /= 10;
  }
  return raw;
}

[[noreturn]] void FieldError(const DatapointType& type, const Field& f,
                             const std::string& what) {
  throw DataError("field " + std::string(f.name) + " of " + type.id + ": " +
                  what);
}

void CheckNumber(const DatapointType& type, const Field& f, double value,
                 std::string_view shown) {
  if (value < f.min || value > f.max) {
    FieldError(type, f,
               EscapeForTerminal(shown) + " is out of range" +
                   RangeText(f.min, f.max));
  }
}

// --- field text --------------------------------------------------------------

void AppendFieldText(const Field& f, long long raw, std::string* out) {
  switch (f.kind) {
    case Kind::kNumber:
      AppendScaled(f.scale, raw, out);
      out->append(f.unit);
      break;
    case Kind::kFlag:
      out->append(raw != 0 ? "true" : "false");
      break;
    case Kind::kName:
      out->append(f.names.Find(raw));
      break;
    case Kind::kCode: {
      std::string digits;
      AppendInteger(DecimalOf(raw, f.width), &digits);
      out->append(f.width / 4 - digits.size(), '0');
      out->append(digits);
      break;
    }
    case Kind::kStep:
      out->push_back((raw & 0x08) != 0 ? '+' : '-');
      out->push_back(static_cast<char>('0' + (raw & 0x07)));
      break;
  }
}

void AppendFieldJson(const Field& f, long long raw, std::string* out) {
  switch (f.kind) {
    case Kind::kNumber:
      AppendScaled(f.scale, raw, out);
      break;
    case Kind::kFlag:
      out->append(raw != 0 ? "true" : "false");
      break;
    case Kind::kName:
      AppendJsonString(f.names.Find(raw), out);
      break;
    case Kind::kCode:
      AppendInteger(DecimalOf(raw, f.width), out);
      break;
    case Kind::kStep:
      out->append((raw & 0x08) != 0 ? "{\"control\":true,\"stepcode\":"
                                    : "{\"control\":false,\"stepcode\":");
      out->push_back(static_cast<char>('0' + (raw & 0x07)));
      out->push_back('}');
      break;
  }
}

long long ParseField(const DatapointType& type, const Field& f,
                     std::string_view text) {
  long long code = 0;
  switch (f.kind) {
    case Kind::kNumber: {
      const std::string_view number = StripUnit(text, f.unit);
      double x = 0.0;
      if (ParseDouble(number, &x) != NumberStatus::kOk) {
        FieldError(type, f, QuoteForTerminal(text) + " is not a number");
      }
      CheckNumber(type, f, x, number);
      const long long raw = NearestRaw(f.scale, x);
      if (f.scale.num == 1 && f.scale.den == 1 &&
          static_cast<double>(raw) != x) {
        FieldError(type, f, QuoteForTerminal(text) + " is not a whole number");
      }
      return raw;
    }
    case Kind::kFlag:
      if (text == "true" || text == "1") return 1;
      if (text == "false" || text == "0") return 0;
      FieldError(type, f, QuoteForTerminal(text) + " is not true or false");
    case Kind::kName:
      if (FindCode(f.names, text, &code)) return code;
      FieldError(type, f,
                 QuoteForTerminal(text) + " is not " + NameList(f.names));
    case Kind::kCode:
      if (text.size() > f.width / 4 ||
          ParseInteger(text, &code) != NumberStatus::kOk || code < 0 ||
          text.find_first_not_of("0123456789") != std::string_view::npos) {
        FieldError(type, f,
                   QuoteForTerminal(text) + " is not a code of up to " +
                       std::to_string(f.width / 4) + " digits");
      }
      return CodedOf(code, f.width);
    case Kind::kStep:
      if (text.size() == 2 && (text[0] == '+' || text[0] == '-') &&
          text[1] >= '0' && text[1] <= '7') {
        return (text[0] == '+' ? 0x08 : 0) | (text[1] - '0');
      }
      FieldError(type, f,
                 QuoteForTerminal(text) + " is not a step +N or -N (N 0 to 7)");
  }
  return 0;
}

// --- the codec ---------------------------------------------------------------

Value DecodeRecord(const DatapointType& type, const GroupValue& group) {
  const Layout& layout = LayoutOf(type);
  const unsigned long long word = ReadBits(group.GetRawData(), layout.bits);
  FieldsValue v;
  for (std::size_t i = 0; i < layout.count; ++i) {
    const Field& f = layout.fields[i];
    const long long raw = FieldOf(word, layout.bits, f);
    if (f.kind == Kind::kNumber) {
      std::string shown;
      AppendScaled(f.scale, raw, &shown);
      CheckNumber(type, f, ScaledValue(f.scale, raw), shown);
    } else if (f.kind == Kind::kName && f.names.Find(raw) == nullptr) {
      FieldError(type, f, "code " + std::to_string(raw) + " is reserved");
    } else if (f.kind == Kind::kCode && DecimalOf(raw, f.width) < 0) {
      FieldError(type, f, "a digit is not decimal");
    }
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
    AppendFieldText(layout.fields[i], v.raw[i], out);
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
    const Field* f = std::find_if(begin(layout), end(layout), [&](const Field& x) {
      return EqualsIgnoringCase(name, x.name);
    });
    if (equals == std::string_view::npos || f == end(layout)) {
      throw DataError(QuoteForTerminal(word) + " is not a field of " +
                      type.id + " (NAME=VALUE with NAME one of " +
                      FieldList(layout) + ")");
    }
    const std::size_t i = static_cast<std::size_t>(f - layout.fields);
    if (seen[i]) {
      throw DataError(std::string("field ") + f->name + " given twice");
    }
    seen[i] = true;
    v.raw[i] = ParseField(type, *f, word.substr(equals + 1));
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
  out->push_back('{');
  for (std::size_t i = 0; i < layout.count; ++i) {
    if (i > 0) out->push_back(',');
    AppendJsonString(layout.fields[i].name, out);
    out->push_back(':');
    AppendFieldJson(layout.fields[i], v.raw[i], out);
  }
  out->push_back('}');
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

}  // namespace morvane_value
