// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Formats of several fields: colours, tariff energy, scene control, DALI
// diagnostics and the like, their layouts and the one codec that serves
// every layout (record_layout.h). No GroupValue accessor reads them, so
// each is read and written through the payload's BinaryData. The kinds of
// fields are in record_fields.h.

#include <algorithm>
#include <iterator>

#include "formats/application_areas.h"
#include "formats/families.h"
#include "formats/format_helpers.h"
#include "formats/record_fields.h"
#include "formats/record_layout.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/json_writer.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

// Turns payloads that pack several bit fields into values, text and JSON, and back. Constant
// tables place each field by its bit offset, counted from the most significant bit of the first
// octet; a Layout joins a table to its payload width, and a FormatRow binds that layout to the
// shared codec. Each codec function first resolves the layout against the datapoint type through
// TypeFields, then walks the resulting fields in order. Slot i of FieldsValue::raw belongs to
// field i of that list, so a value must be used with the layout and type that produced it.
constexpr Field Address(unsigned int offset) {
  return {"address", offset, 6, &kNumberField, 0, 63};
}

// 6.020: status bits A to E, which the KNX datapoint-type document has as
// 0 for set and 1 for clear, and the active one of three modes.
constexpr EnumName kModes[] = {{1, "0"}, {2, "1"}, {4, "2"}};
// The initialisers run name, offset, width, kind, minimum, maximum, scale, unit, signedness, names
// of codes; the empty ones in the mode entry are there to reach the names. Offset 0 is the top
// bit, so AClear is 80h and mode fills the low three bits: 82h reads as AClear 1 and mode code 2,
// named "1".
constexpr Field kStatusMode[] = {
    Flag("AClear", 0),
    Flag("BClear", 1),
    Flag("CClear", 2),
    Flag("DClear", 3),
    Flag("EClear", 4),
    {"mode", 5, 3, &kNameField, 0, 0, {}, "", false, kModes}};

// The code's maximum of 999999 is narrower than its 24 bits, which reach 16777215. The four flags
// and the index share the last octet, the index in its low half.
constexpr Field kAccessData[] = {{"code", 0, 24, &kCodeField, 0, 999999},
                                 Flag("detectionError", 24),
                                 Flag("permission", 25),
                                 Flag("rightToLeft", 26),
                                 Flag("encrypted", 27),
                                 {"index", 28, 4, &kNumberField, 0, 15}};

constexpr EnumName kSceneModes[] = {{0, "activate"}, {1, "learn"}};
// The bit at offset 1 belongs to no field: decoding ignores it and encoding leaves it 0. Control 1
// with scene 5 gives 80h | 05h = 85h.
constexpr Field kSceneControl[] = {
    {"control", 0, 1, &kNameField, 0, 0, {}, "", false, kSceneModes},
    {"scene", 2, 6, &kNumberField, 0, 63}};

// The top bit belongs to no field. An inactive scene 5 is 40h | 05h = 45h.
constexpr Field kSceneInfo[] = {Flag("inactive", 1),
                                {"scene", 2, 6, &kNumberField, 0, 63}};

constexpr Field kRgb[] = {Byte("red", 0), Byte("green", 8), Byte("blue", 16)};

// The validity octet is 000000ET: b1 for the energy, b0 for the tariff.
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
                                   Flag("tariffInvalid", 47),
                                   Flag("energyInvalid", 46)};

// Offsets 0 to 4 are in no field, so the flags start at b2 of the first octet. The second octet
// holds read in b7, groupAddress in b6 and the address in the low six bits: a lamp failure at
// address 3 with nothing else set is 01 03.
constexpr Field kGearDiagnostic[] = {
    Flag("convertorError", 5), Flag("ballastFailure", 6),
    Flag("lampFailure", 7),    Flag("read", 8),
    Flag("groupAddress", 9),   Address(10)};

// Here the address shares its octet with two failure flags, 80h and 40h, and there is no spare
// bit: a lamp failure at address 3 is 43h.
constexpr Field kDaliDiagnostic[] = {Flag("ballastFailure", 0),
                                     Flag("lampFailure", 1), Address(2)};

// A raw value counts 65535ths, so the full 16 bits span 0 to 1: raw 13107 is 0.2 and raw 65535 is
// 1.
constexpr Scale kChromaticity = {1, 65535, 5};
// The last octet carries only the two validity flags, in b1 and b0. One flag covers x and y
// together, unlike kXyYControl, which has one for each.
constexpr Field kXyY[] = {{"x", 0, 16, &kNumberField, 0, 1, kChromaticity},
                          {"y", 16, 16, &kNumberField, 0, 1, kChromaticity},
                          Percent("brightness", 32),
                          Flag("colourValid", 46),
                          Flag("brightnessValid", 47)};

// A raw duration counts steps of 100 ms: raw 10 is 1000 ms, and the maximum of 6553500 is 65535 *
// 100. The validity flags are b2 to b0 of the last octet, in the order of the fields they cover.
constexpr Field kColourTransition[] = {
    {"duration", 0, 16, &kNumberField, 0, 6553500, {100, 1, 0}, "ms"},
    {"colourTemperature", 16, 16, &kNumberField, 0, 65535, {}, "K"},
    Percent("brightness", 32),
    Flag("durationValid", 45),
    Flag("colourTemperatureValid", 46),
    Flag("brightnessValid", 47)};

// Each step takes the low half of its own octet, hence offsets 4 and 12; the high halves belong to
// no field and are encoded as 0.
constexpr Field kColourControl[] = {
    Step("colourTemperature", 4), Step("brightness", 12),
    Flag("colourTemperatureValid", 22), Flag("brightnessValid", 23)};

// The fifth octet, offsets 32 to 39, holds no field, so the validity flags sit in the low half of
// the sixth. Red is b3 and white b0.
constexpr Field kRgbw[] = {Percent("red", 0),     Percent("green", 8),
                           Percent("blue", 16),   Percent("white", 24),
                           Flag("redValid", 44),  Flag("greenValid", 45),
                           Flag("blueValid", 46), Flag("whiteValid", 47)};

// There is no spare octet here as there is in kRgbw: the validity flags follow in the fifth octet,
// straight after the four steps.
constexpr Field kRgbwControl[] = {
    Step("red", 4),        Step("green", 12),     Step("blue", 20),
    Step("white", 28),     Flag("redValid", 36),  Flag("greenValid", 37),
    Flag("blueValid", 38), Flag("whiteValid", 39)};

constexpr Field kRgbControl[] = {Step("red", 4), Step("green", 12),
                                 Step("blue", 20)};

// As the octet drawing of the KNX datapoint-type document has them: the
// fading time in octets 8 and 7, y in 6 and 5, x in 4 and 3. (Its table of
// fields lists x before y, but gives no positions.)
constexpr Field kXyYTransition[] = {
    {"duration", 0, 16, &kNumberField, 0, 6553500, {100, 1, 0}, "ms"},
    {"y", 16, 16, &kNumberField, 0, 1, kChromaticity},
    {"x", 32, 16, &kNumberField, 0, 1, kChromaticity},
    Percent("brightness", 48),
    Flag("colourValid", 62),
    Flag("brightnessValid", 63)};

// One octet per step, then the validity flags in b2 to b0 of the fourth octet.
constexpr Field kXyYControl[] = {
    Step("x", 4),       Step("y", 12),      Step("brightness", 20),
    Flag("xValid", 29), Flag("yValid", 30), Flag("brightnessValid", 31)};

// The fields cross the octet boundary, which is why the codec works on one whole word and not
// octet by octet. Magic 1, version 2, revision 3 is 1 << 11 | 2 << 6 | 3 = 0883h, sent as 08 83.
constexpr Field kVersion[] = {{"magic", 0, 5, &kNumberField, 0, 31},
                              {"version", 5, 5, &kNumberField, 0, 31},
                              {"revision", 10, 6, &kNumberField, 0, 63}};

// The number is unsigned over its full 32 bits; as the field is not marked signed, FieldOf yields
// values above 2147483647 as positive ones.
constexpr Field kSerialNumber[] = {
    {"manufacturer", 0, 16, &kNumberField, 0, 65535},
    {"number", 16, 32, &kNumberField, 0, 4294967295.0}};

// 25.1000: the numbers of busy and of NAK repetitions.
constexpr Field kDoubleNibble[] = {{"busy", 0, 4, &kNumberField, 0, 3},
                                   {"nak", 4, 4, &kNumberField, 0, 3}};

// 219.001. The codes of the error class depend on the application area
// (the KNX datapoint-type document gives those of the areas system and
// HVAC), so the class is a number.
constexpr EnumName kAlarmPriorities[] = {
    {0, "high"}, {1, "medium"}, {2, "low"}, {3, "void"}};
// The flags are listed from b0 upwards, so their offsets fall from 39 to 36 and from 47 to 45. The
// order of this table sets the order in text and JSON, while the offsets alone set the payload;
// moving an entry therefore changes the output but not the bits.
constexpr Field kAlarmInfo[] = {
    Byte("logNumber", 0),
    {"alarmPriority", 8, 8, &kEnumField, 0, 0, {}, "", false, kAlarmPriorities},
    {"applicationArea",
     16,
     8,
     &kEnumField,
     0,
     0,
     {},
     "",
     false,
     kApplicationAreas},
    Byte("errorClass", 24),
    Flag("ackSup", 39),
    Flag("timeStampSup", 38),
    Flag("alarmTextSup", 37),
    Flag("errorCodeSup", 36),
    Flag("inAlarm", 47),
    Flag("alarmUnAck", 46),
    Flag("locked", 45)};

// 225.001 and 225.002: the time period in the type's unit and range, and
// the percentage, of which 0 % is not a value.
constexpr Field kScalingSpeed[] = {
    {"timePeriod", 0, 16, &kNumberField, 0, 0, {}, "", false, {}, kTypeValue},
    {"percent", 16, 8, &kNumberField, kPercent8Step, 100, kPercent8, "%"}};

// 225.003: both 0 for a next tariff left unspecified.
constexpr Field kTariffNext[] = {
    {"delayTime", 0, 16, &kNumberField, 0, 65535, {}, "min"},
    {"tariff", 16, 8, &kNumberField, 0, 254}};

// 230.1000: the medium as M-Bus (EN 13757-3) numbers it.
constexpr EnumName kMBusMedia[] = {{0, "other"},
                                   {1, "oil"},
                                   {2, "electricity"},
                                   {3, "gas"},
                                   {4, "heat"},
                                   {5, "steam"},
                                   {6, "warm water"},
                                   {7, "water"},
                                   {8, "heat cost allocator"},
                                   {9, "compressed air"},
                                   {10, "cooling load (outlet)"},
                                   {11, "cooling load (inlet)"},
                                   {12, "heat (inlet)"},
                                   {13, "heat and cool"},
                                   {14, "bus/system"},
                                   {15, "unknown device type"},
                                   {32, "breaker (electricity)"},
                                   {33, "valve (gas or water)"},
                                   {40, "waste water"},
                                   {41, "garbage"},
                                   {55, "radio converter (meter side)"}};
// The fields fill all 64 bits, the most that the codec's word can hold.
constexpr Field kMBusAddress[] = {
    {"manufactId", 0, 16, &kNumberField, 0, 65535},
    {"identNumber", 16, 32, &kNumberField, 0, 4294967295.0},
    Byte("version", 48),
    {"medium", 56, 8, &kEnumField, 0, 0, {}, "", false, kMBusMedia}};

// 236.001: d, 1 to deactivate the priority; p, the priority level (7 the
// highest); m, the mode level (0 the normal behaviour).
constexpr Field kPrioritisedModeControl[] = {
    Flag("deactivate", 0),
    {"priorityLevel", 1, 3, &kNumberField, 0, 7},
    {"modeLevel", 4, 4, &kNumberField, 0, 15}};

// 238.001: S, 1 disables storing the scene; SA, 1 for an inactive scene.
constexpr Field kSceneConfig[] = {Flag("storageDisabled", 0),
                                  Flag("inactive", 1),
                                  {"scene", 2, 6, &kNumberField, 0, 63}};

// 239.001: the set value and CA, 1 for an active channel.
constexpr Field kFlaggedScaling[] = {Percent("setvalue", 0),
                                     Flag("channelActive", 15)};

// 240.800, with the validity bits of the KNX datapoint-type document's
// table: b0 the height's, b1 the slats'.
constexpr Field kCombinedPosition[] = {
    Percent("heightPosition", 0), Percent("slatsPosition", 8),
    Flag("validHeightPos", 23), Flag("validSlatsPos", 22)};

// 241.800: bits b0 to b15 of the last two octets, b11 to b13 reserved.
constexpr unsigned int Bit16(unsigned int bit) { return 16 + 15 - bit; }
// Bit16 turns a bit number of the last two octets into an offset: bit 0 is offset 31, the end of
// the payload, bit 8 is offset 23, the end of the third octet, and bit 15 is offset 16.
constexpr Field kStatusSab[] = {Percent("heightPosition", 0),
                                Percent("slatsPosition", 8),
                                Flag("upperEndPos", Bit16(0)),
                                Flag("lowerEndPos", Bit16(1)),
                                Flag("lowerPredefPos", Bit16(2)),
                                Flag("targetReached", Bit16(3)),
                                Flag("targetHPosRestrict", Bit16(4)),
                                Flag("targetSPosRestrict", Bit16(5)),
                                Flag("weatherAlarm", Bit16(6)),
                                Flag("forced", Bit16(7)),
                                Flag("locked", Bit16(8)),
                                Flag("localOverride", Bit16(9)),
                                Flag("failure", Bit16(10)),
                                Flag("validHeightPos", Bit16(14)),
                                Flag("validSlatsPos", Bit16(15))};

// The layouts are named constants because RecordRow takes them by reference as template arguments.
// The width must be a whole number of octets, at most 64 bits, and each field must end within it,
// or the shift bits - offset - width would wrap round.
constexpr Layout kStatusModeLayout =
    MakeLayout(Format::kStatusMode, 8, kStatusMode);
constexpr Layout kAccessDataLayout =
    MakeLayout(Format::kAccessData, 32, kAccessData);
constexpr Layout kSceneControlLayout =
    MakeLayout(Format::kSceneControl, 8, kSceneControl);
constexpr Layout kSceneInfoLayout =
    MakeLayout(Format::kSceneInfo, 8, kSceneInfo);
constexpr Layout kRgbLayout = MakeLayout(Format::kRgb, 24, kRgb);
constexpr Layout kTariffEnergyLayout =
    MakeLayout(Format::kTariffEnergy, 48, kTariffEnergy);
constexpr Layout kGearDiagnosticLayout =
    MakeLayout(Format::kGearDiagnostic, 16, kGearDiagnostic);
constexpr Layout kDaliDiagnosticLayout =
    MakeLayout(Format::kDaliDiagnostic, 8, kDaliDiagnostic);
constexpr Layout kXyYLayout = MakeLayout(Format::kXyY, 48, kXyY);
constexpr Layout kColourTransitionLayout =
    MakeLayout(Format::kColourTransition, 48, kColourTransition);
constexpr Layout kColourControlLayout =
    MakeLayout(Format::kColourControl, 24, kColourControl);
constexpr Layout kRgbwLayout = MakeLayout(Format::kRgbw, 48, kRgbw);
constexpr Layout kRgbwControlLayout =
    MakeLayout(Format::kRgbwControl, 40, kRgbwControl);
constexpr Layout kRgbControlLayout =
    MakeLayout(Format::kRgbControl, 24, kRgbControl);
constexpr Layout kXyYTransitionLayout =
    MakeLayout(Format::kXyYTransition, 64, kXyYTransition);
constexpr Layout kXyYControlLayout =
    MakeLayout(Format::kXyYControl, 32, kXyYControl);
constexpr Layout kVersionLayout = MakeLayout(Format::kVersion, 16, kVersion);
constexpr Layout kSerialNumberLayout =
    MakeLayout(Format::kSerialNumber, 48, kSerialNumber);

constexpr Layout kDoubleNibbleLayout =
    MakeLayout(Format::kDoubleNibble, 8, kDoubleNibble);
constexpr Layout kAlarmInfoLayout =
    MakeLayout(Format::kAlarmInfo, 48, kAlarmInfo);
// The timePeriod field takes its values from the type, so MakeLayout marks this layout as typed
// and TypeFields builds a copy of the fields for each call.
constexpr Layout kScalingSpeedLayout =
    MakeLayout(Format::kScalingSpeed, 24, kScalingSpeed);
constexpr Layout kTariffNextLayout =
    MakeLayout(Format::kTariffNext, 24, kTariffNext);
constexpr Layout kMBusAddressLayout =
    MakeLayout(Format::kMBusAddress, 64, kMBusAddress);
constexpr Layout kPrioritisedModeLayout =
    MakeLayout(Format::kPrioritisedMode, 8, kPrioritisedModeControl);
constexpr Layout kSceneConfigLayout =
    MakeLayout(Format::kSceneConfig, 8, kSceneConfig);
constexpr Layout kFlaggedScalingLayout =
    MakeLayout(Format::kFlaggedScaling, 16, kFlaggedScaling);
constexpr Layout kCombinedPositionLayout =
    MakeLayout(Format::kCombinedPosition, 24, kCombinedPosition);
constexpr Layout kStatusSabLayout =
    MakeLayout(Format::kStatusSab, 32, kStatusSab);

// --- the fields of a type ---------------------------------------------------

// The fields of a layout as a type fills them in.
class TypeFields {
 public:
  // Builds the list of fields that the codec walks. An untyped layout is used in place; a typed
  // one is copied into _own, with the type's names, ranges and units put in. The list may be
  // longer or shorter than the layout, since one flags entry becomes one field per named bit, so
  // callers must use size() and not layout.count.
  TypeFields(const Layout& layout, const DatapointType& type) {
    if (!layout.typed) {
      _fields = layout.fields;
      _count = layout.count;
      return;
    }
    // Counts only the fields that take their name from the type, so a field with a fixed name in
    // between does not use up a name.
    std::size_t next_name = 0;
    for (std::size_t i = 0; i < layout.count; ++i) {
      const Field& f = layout.fields[i];
      // The entry stands for a group of bits and is not itself added; it has no name of its own. A
      // type with no named bits contributes no field here.
      if ((f.from_type & kTypeFlags) != 0) {
        for (const EnumName& bit : type.names) {
          Field& flag = Add(type);
          // Bit codes count from the low end of the group, offsets from the top of the payload.
          // With offset 8 and width 8, code 0 lands at offset 15 and code 3 at offset 12.
          flag = Flag(bit.name, f.offset + f.width - 1 -
                                    static_cast<unsigned int>(bit.code));
        }
        continue;
      }
      Field& g = Add(type);
      // The copy comes first, because the steps below replace parts of it; offset, width, kind and
      // signedness stay as the layout has them.
      g = f;
      if ((f.from_type & kTypeName) != 0) {
        // A type with fewer names than the layout asks for stops here, before an entry past its
        // list is read.
        if (next_name >= type.fields.count) Fail(type, "field names");
        g.name = type.fields.items[next_name++];
      }
      if ((f.from_type & kTypeValue) != 0) {
        g.min = type.min;
        g.max = type.max;
        g.scale = type.scale;
        g.unit = type.unit;
        g.names = type.names;
      }
    }
    // The pointer refers to this object's own array, so it holds only while the object stays where
    // it is. The codec functions each build one as a local and neither copy nor move it.
    _fields = _own;
  }

  std::size_t size() const { return _count; }
  const Field& operator[](std::size_t i) const { return _fields[i]; }
  const Field* begin() const { return _fields; }
  const Field* end() const { return _fields + _count; }

 private:
  // A std::logic_error, unlike the DataError of ParseRecord, because the mismatch lies between the
  // program's own tables and not in what the user typed.
  [[noreturn]] static void Fail(const DatapointType& type, const char* what) {
    throw std::logic_error(std::string("the ") + what + " of " + type.id +
                           " do not fit its format");
  }

  // Reserves the next slot and returns it for the caller to fill. MakeLayout limits the entries of
  // a layout at compile time, but the expansion of flags depends on the type, so the limit is
  // tested again here.
  Field& Add(const DatapointType& type) {
    if (_count == kMaxFields) Fail(type, "fields");
    return _own[_count++];
  }

  // Filled only for a typed layout; otherwise _fields points at the layout's table.
  Field _own[kMaxFields];
  const Field* _fields = nullptr;
  std::size_t _count = 0;
};

// --- bits ------------------------------------------------------------------

unsigned long long ReadBits(const BinaryData& bytes, unsigned int bits) {
  // The first octet ends up highest, so field offsets count from the top of the word: FF 80 00
  // with 24 bits becomes FF8000h.
  unsigned long long word = 0;
  for (unsigned int i = 0; i < bits / 8; ++i) {
    word = (word << 8) | bytes.GetUInt8Value(i);
  }
  return word;
}

// Cuts one field out of the word made by ReadBits and gives its raw value. For 85h with 8 bits,
// offset 2 and width 6, the shift is 0 and the mask 3Fh, which gives 5; offset 0 and width 1 shift
// by 7 and give 1.
long long FieldOf(unsigned long long word, unsigned int bits, const Field& f) {
  // The width must be from 1 to 63, since shifting a 64-bit one by 64 is undefined.
  const unsigned long long mask = (1ull << f.width) - 1;
  const unsigned long long raw = (word >> (bits - f.offset - f.width)) & mask;
  // A kind with its own load gets the bits as they stand, before any sign extension, and is_signed
  // is not consulted for it.
  if (f.kind->load != nullptr) return f.kind->load(f, raw);
  // If the field's top bit is set, all bits above the field are filled with ones: FFFEh in 16 bits
  // becomes -2.
  if (f.is_signed && (raw >> (f.width - 1)) != 0) {
    return static_cast<long long>(raw | ~mask);
  }
  return static_cast<long long>(raw);
}

// The names in field order, for the error messages of ParseRecord.
std::string FieldList(const TypeFields& fields) {
  std::string list;
  for (const Field& f : fields) {
    if (!list.empty()) list += ' ';
    list += f.name;
  }
  return list;
}

}  // namespace

// --- the codec ---------------------------------------------------------------

Value DecodeRecord(const Layout& layout, const DatapointType& type,
                   const GroupValue& group) {
  const TypeFields fields(layout, type);
  const unsigned long long word = ReadBits(group.GetRawData(), layout.bits);
  FieldsValue v;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const long long raw = FieldOf(word, layout.bits, f);
    // Nothing is returned, so a kind can refuse a raw value only by throwing, and then no value
    // leaves this function.
    f.kind->check(type, f, raw);
    v.raw[i] = raw;
  }
  return v;
}

// The inverse of DecodeRecord: each raw value is put at its offset in one word, which is then
// split into octets. The word starts at 0, so bits that belong to no field are sent as 0.
void EncodeRecord(const Layout& layout, const DatapointType& type,
                  const Value& value, GroupValue* group) {
  const TypeFields fields(layout, type);
  // Throws std::bad_variant_access if the value holds another alternative.
  const FieldsValue& v = std::get<FieldsValue>(value);
  unsigned long long word = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const unsigned long long mask = (1ull << f.width) - 1;
    // The counterpart of load in FieldOf. Without a store the conversion to unsigned keeps the
    // two's complement bits, so -2 in a 16-bit field becomes FFFEh once masked.
    const unsigned long long bits =
        f.kind->store != nullptr ? f.kind->store(f, v.raw[i])
                                 : static_cast<unsigned long long>(v.raw[i]);
    // The mask drops the sign bits above the field; without it a negative value would set bits of
    // the fields before it.
    word |= (bits & mask) << (layout.bits - f.offset - f.width);
  }
  BinaryData bytes;
  // The reverse of ReadBits: with 24 bits the shifts are 16, 8 and 0, and the cast keeps the low
  // eight bits of each.
  for (unsigned int i = 0; i < layout.bits / 8; ++i) {
    bytes.SetUInt8Value(
        i, static_cast<unsigned char>(word >> (layout.bits - 8 * (i + 1))));
  }
  *group = GroupValue(bytes, layout.bits);
}

void RecordText(const Layout& layout, const DatapointType& type,
                const Value& value, std::string* out) {
  const TypeFields fields(layout, type);
  const FieldsValue& v = std::get<FieldsValue>(value);
  // The test is on the type's fields, not the layout's entries, so a flags entry that expands to a
  // single bit is also written without its name. ParseRecord and RecordJson make the same test;
  // the three must agree for text to be read back.
  if (fields.size() == 1) {
    fields[0].kind->text(fields[0], v.raw[0], out);
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out->push_back(' ');
    out->append(fields[i].name);
    out->push_back('=');
    fields[i].kind->text(fields[i], v.raw[i], out);
  }
}

// Works in two passes: the first sorts the words into one string per field, the second parses
// these in field order. The words may thus come in any order, and an unknown or repeated name is
// reported before any missing field or bad value.
Value ParseRecord(const Layout& layout, const DatapointType& type,
                  std::string_view text) {
  const TypeFields fields(layout, type);
  FieldsValue v;
  if (fields.size() == 1) {
    // The whole text goes to the field's kind, with no NAME= split off.
    v.raw[0] = fields[0].kind->parse(type, fields[0], TrimBlanks(text));
    return v;
  }
  // Each field's value, its words joined by single blanks.
  std::string values[kMaxFields];
  // Kept apart from the strings, so that "red=" counts as given, with an empty value left for the
  // kind's parse to judge.
  bool seen[kMaxFields] = {};
  // The field that the last NAME= word opened, to which a word without "=" may belong; null until
  // the first one.
  const Field* current = nullptr;
  for (std::string_view word : SplitWords(text)) {
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    // The word is split at its first "=", so a value may contain more of them. A word with no "="
    // is never matched against the names, even if it equals one.
    const Field* f =
        equals == std::string_view::npos
            ? fields.end()
            : std::find_if(fields.begin(), fields.end(), [&](const Field& x) {
                return EqualsIgnoringCase(name, x.name);
              });
    if (f == fields.end()) {
      // In "hvacMode=building protection" the second word has no "=", so it joins the open field
      // and gives "building protection". This holds only for kinds marked spaced; for others, or
      // with no field open yet, the word is an error.
      if (equals == std::string_view::npos && current != nullptr &&
          current->kind->spaced) {
        std::string& value = values[current - fields.begin()];
        value += ' ';
        value.append(word);
        continue;
      }
      throw DataError(QuoteForTerminal(word) + " is not a field of " + type.id +
                      " (NAME=VALUE with NAME one of " + FieldList(fields) +
                      ")");
    }
    const std::size_t i = static_cast<std::size_t>(f - fields.begin());
    // Names match without regard to case, so "red=1 RED=2" fails here too.
    if (seen[i]) {
      throw DataError(std::string("field ") + f->name + " given twice");
    }
    seen[i] = true;
    values[i].assign(word.substr(equals + 1));
    current = f;
  }
  // Every field must be given; none is filled in with a default. The missing field that comes
  // first in field order is the one named, unless the value of an earlier field has already failed
  // to parse.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!seen[i]) {
      throw DataError(std::string("field ") + fields[i].name + " missing; " +
                      type.id + " takes " + FieldList(fields));
    }
    v.raw[i] = fields[i].kind->parse(type, fields[i], values[i]);
  }
  return v;
}

// Like RecordText, a single field is written as its bare value; otherwise each field becomes a
// member under its resolved name, in field order. Output goes to the caller's string.
void RecordJson(const Layout& layout, const DatapointType& type,
                const Value& value, std::string* out) {
  const TypeFields fields(layout, type);
  const FieldsValue& v = std::get<FieldsValue>(value);
  if (fields.size() == 1) {
    fields[0].kind->json(fields[0], v.raw[0], out);
    return;
  }
  JsonObject object(out);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i].kind->json(fields[i], v.raw[i], object.Member(fields[i].name));
  }
  // The object must be closed after its last member and before the function returns the text to
  // its caller.
  object.Close();
}

// The rows lie outside the unnamed namespace so that other files can use them. Each has its layout
// fixed as a template argument, so its functions capture nothing and only the datapoint type
// varies from call to call.
const FormatRow kStatusModeFormat = RecordRow<kStatusModeLayout>();
const FormatRow kAccessDataFormat = RecordRow<kAccessDataLayout>();
const FormatRow kSceneControlFormat = RecordRow<kSceneControlLayout>();
const FormatRow kSceneInfoFormat = RecordRow<kSceneInfoLayout>();
const FormatRow kRgbFormat = RecordRow<kRgbLayout>();
const FormatRow kTariffEnergyFormat = RecordRow<kTariffEnergyLayout>();
const FormatRow kGearDiagnosticFormat = RecordRow<kGearDiagnosticLayout>();
const FormatRow kDaliDiagnosticFormat = RecordRow<kDaliDiagnosticLayout>();
const FormatRow kXyYFormat = RecordRow<kXyYLayout>();
const FormatRow kColourTransitionFormat = RecordRow<kColourTransitionLayout>();
const FormatRow kColourControlFormat = RecordRow<kColourControlLayout>();
const FormatRow kRgbwFormat = RecordRow<kRgbwLayout>();
const FormatRow kRgbwControlFormat = RecordRow<kRgbwControlLayout>();
const FormatRow kRgbControlFormat = RecordRow<kRgbControlLayout>();
const FormatRow kXyYTransitionFormat = RecordRow<kXyYTransitionLayout>();
const FormatRow kXyYControlFormat = RecordRow<kXyYControlLayout>();
const FormatRow kVersionFormat = RecordRow<kVersionLayout>();
const FormatRow kSerialNumberFormat = RecordRow<kSerialNumberLayout>();
const FormatRow kDoubleNibbleFormat = RecordRow<kDoubleNibbleLayout>();
const FormatRow kAlarmInfoFormat = RecordRow<kAlarmInfoLayout>();
// One row serves 225.001 and 225.002: the type passed in at each call supplies what differs in the
// time period.
const FormatRow kScalingSpeedFormat = RecordRow<kScalingSpeedLayout>();
const FormatRow kTariffNextFormat = RecordRow<kTariffNextLayout>();
const FormatRow kMBusAddressFormat = RecordRow<kMBusAddressLayout>();
const FormatRow kPrioritisedModeFormat = RecordRow<kPrioritisedModeLayout>();
const FormatRow kSceneConfigFormat = RecordRow<kSceneConfigLayout>();
const FormatRow kFlaggedScalingFormat = RecordRow<kFlaggedScalingLayout>();
const FormatRow kCombinedPositionFormat = RecordRow<kCombinedPositionLayout>();
const FormatRow kStatusSabFormat = RecordRow<kStatusSabLayout>();

}  // namespace morvane_value
