// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The status/command types ("_Z"): a main value, then the status/command
// octet Z8 as the last octet. In a response or report the octet is the
// STATUS of the value, in a write the COMMAND; decode shows its status
// bits, encode takes status bits or a command (record_fields.h). The main
// value is named, ranged and scaled by the datapoint type, so one layout
// serves every type of a format. 229.001, the metering value, is here too:
// a count, the coding of its unit and scale, and the octet Z8.

#include "formats/families.h"
#include "formats/record_fields.h"
#include "formats/record_layout.h"

namespace morvane_value {
namespace {

// The main value, as the type has it.
constexpr Field MainValue(const FieldKind* kind, unsigned int offset,
                          unsigned int width, bool is_signed = false) {
  return {nullptr,
          offset,
          width,
          kind,
          0,
          0,
          {},
          "",
          is_signed,
          {},
          kTypeName | kTypeValue};
}

// B1Z8: the bit in the low bit of the first octet.
constexpr Field kBitZ8[] = {MainValue(&kNameField, 7, 1), StatusCommand(8)};
constexpr Field kEnumZ8[] = {MainValue(&kEnumField, 0, 8), StatusCommand(8)};
constexpr Field kUnsigned8Z8[] = {MainValue(&kNumberField, 0, 8),
                                  StatusCommand(8)};
constexpr Field kSigned8Z8[] = {MainValue(&kNumberField, 0, 8, true),
                                StatusCommand(8)};
constexpr Field kUnsigned16Z8[] = {MainValue(&kNumberField, 0, 16),
                                   StatusCommand(16)};
constexpr Field kSigned16Z8[] = {MainValue(&kNumberField, 0, 16, true),
                                 StatusCommand(16)};
constexpr Field kSigned32Z8[] = {MainValue(&kNumberField, 0, 32, true),
                                 StatusCommand(32)};

// The codings of ValInfField, each named by what one count is worth; the
// others are reserved. Below 80h they are taken from the M-Bus table of
// value information (EN 13757-3).
constexpr EnumName kValueCodings[] = {
    {0x00, "0.001Wh"},    {0x01, "0.01Wh"},    {0x02, "0.1Wh"},
    {0x03, "1Wh"},        {0x04, "10Wh"},      {0x05, "100Wh"},
    {0x06, "1000Wh"},     {0x07, "10000Wh"},   {0x08, "0.001kJ"},
    {0x09, "0.01kJ"},     {0x0A, "0.1kJ"},     {0x0B, "1kJ"},
    {0x0C, "10kJ"},       {0x0D, "100kJ"},     {0x0E, "1000kJ"},
    {0x0F, "10000kJ"},    {0x10, "0.001l"},    {0x11, "0.01l"},
    {0x12, "0.1l"},       {0x13, "1l"},        {0x14, "10l"},
    {0x15, "100l"},       {0x16, "1000l"},     {0x17, "10000l"},
    {0x18, "0.001kg"},    {0x19, "0.01kg"},    {0x1A, "0.1kg"},
    {0x1B, "1kg"},        {0x1C, "10kg"},      {0x1D, "100kg"},
    {0x1E, "1000kg"},     {0x1F, "10000kg"},   {0x28, "0.001W"},
    {0x29, "0.01W"},      {0x2A, "0.1W"},      {0x2B, "1W"},
    {0x2C, "10W"},        {0x2D, "100W"},      {0x2E, "1000W"},
    {0x2F, "10000W"},     {0x30, "0.001kJ/h"}, {0x31, "0.01kJ/h"},
    {0x32, "0.1kJ/h"},    {0x33, "1kJ/h"},     {0x34, "10kJ/h"},
    {0x35, "100kJ/h"},    {0x36, "1000kJ/h"},  {0x37, "10000kJ/h"},
    {0x38, "0.001l/h"},   {0x39, "0.01l/h"},   {0x3A, "0.1l/h"},
    {0x3B, "1l/h"},       {0x3C, "10l/h"},     {0x3D, "100l/h"},
    {0x3E, "1000l/h"},    {0x3F, "10000l/h"},  {0x40, "0.0001l/min"},
    {0x41, "0.001l/min"}, {0x42, "0.01l/min"}, {0x43, "0.1l/min"},
    {0x44, "1l/min"},     {0x45, "10l/min"},   {0x46, "100l/min"},
    {0x47, "1000l/min"},  {0x48, "0.001ml/s"}, {0x49, "0.01ml/s"},
    {0x4A, "0.1ml/s"},    {0x4B, "1ml/s"},     {0x4C, "10ml/s"},
    {0x4D, "100ml/s"},    {0x4E, "1000ml/s"},  {0x4F, "10000ml/s"},
    {0x50, "0.001kg/h"},  {0x51, "0.01kg/h"},  {0x52, "0.1kg/h"},
    {0x53, "1kg/h"},      {0x54, "10kg/h"},    {0x55, "100kg/h"},
    {0x56, "1000kg/h"},   {0x57, "10000kg/h"}, {0x6E, "units for HCA"},
    {0x80, "0.1MWh"},     {0x81, "1MWh"},      {0x88, "0.1GJ"},
    {0x89, "1GJ"},        {0xA8, "0.1MW"},     {0xA9, "1MW"},
    {0xB0, "0.1GJ/h"},    {0xB1, "1GJ/h"},     {0xBA, "dimensionless counter"},
};
constexpr Field kMeteringValue[] = {
    {"countVal",
     0,
     32,
     &kNumberField,
     -2147483648.0,
     2147483647.0,
     {},
     "",
     true},
    {"valInfField", 32, 8, &kNameField, 0, 0, {}, "", false, kValueCodings},
    StatusCommand(40)};

constexpr Layout kBitZ8Layout = MakeLayout(Format::kBitZ8, 16, kBitZ8);
constexpr Layout kEnumZ8Layout = MakeLayout(Format::kEnumZ8, 16, kEnumZ8);
constexpr Layout kUnsigned8Z8Layout =
    MakeLayout(Format::kUnsigned8Z8, 16, kUnsigned8Z8);
constexpr Layout kSigned8Z8Layout =
    MakeLayout(Format::kSigned8Z8, 16, kSigned8Z8);
constexpr Layout kUnsigned16Z8Layout =
    MakeLayout(Format::kUnsigned16Z8, 24, kUnsigned16Z8);
constexpr Layout kSigned16Z8Layout =
    MakeLayout(Format::kSigned16Z8, 24, kSigned16Z8);
constexpr Layout kSigned32Z8Layout =
    MakeLayout(Format::kSigned32Z8, 40, kSigned32Z8);
constexpr Layout kMeteringValueLayout =
    MakeLayout(Format::kMeteringValue, 48, kMeteringValue);

}  // namespace

const FormatRow kBitZ8Format = RecordRow<kBitZ8Layout>();
const FormatRow kEnumZ8Format = RecordRow<kEnumZ8Layout>();
const FormatRow kUnsigned8Z8Format = RecordRow<kUnsigned8Z8Layout>();
const FormatRow kSigned8Z8Format = RecordRow<kSigned8Z8Layout>();
const FormatRow kUnsigned16Z8Format = RecordRow<kUnsigned16Z8Layout>();
const FormatRow kSigned16Z8Format = RecordRow<kSigned16Z8Layout>();
const FormatRow kSigned32Z8Format = RecordRow<kSigned32Z8Layout>();
const FormatRow kMeteringValueFormat = RecordRow<kMeteringValueLayout>();

}  // namespace morvane_value
