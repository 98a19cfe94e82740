// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The rows each format family defines, for the format table
// (format_table.cc). Each family lives in a file of its own.

#ifndef MORVANE_VALUE_FORMATS_FAMILIES_H_
#define MORVANE_VALUE_FORMATS_FAMILIES_H_

#include "formats/format.h"

namespace morvane_value {

// bit_formats.cc: one bit, control and value bit, direction and step.
extern const FormatRow kBooleanFormat, kControlledFormat, kStepFormat;

// integer_formats.cc: integers, each possibly scaled by the type.
extern const FormatRow kUnsigned8Format, kSigned8Format, kUnsigned16Format,
    kSigned16Format, kUnsigned32Format, kSigned32Format, kSigned64Format;

// named_formats.cc: codes with names and sets of named flags.
extern const FormatRow kEnum2Format, kEnum3Format, kEnum8Format, kFlags8Format,
    kFlags16Format, kFlags24Format, kFlags32Format;

// float_formats.cc: the KNX two-byte float and the IEEE 754 single.
extern const FormatRow kFloat16Format, kFloat32Format;
// Their decoders straight from the bytes (two and four), which their rows'
// decoders read out of the GroupValue too: codec.cc's PayloadReader takes
// these without building one.
Value DecodeFloat16Bytes(const DatapointType& type, const unsigned char* data);
Value DecodeFloat32Bytes(const DatapointType& type, const unsigned char* data);

// text_formats.cc: characters and strings.
extern const FormatRow kCharAsciiFormat, kCharLatin1Format, kStringAsciiFormat,
    kStringLatin1Format, kStringUtf8Format, kStringLatin1VariableFormat;

// calendar_formats.cc: time of day, date, date and time.
extern const FormatRow kTimeOfDayFormat, kDateFormat, kDateTimeFormat;

// record_formats.cc: formats of several fields.
extern const FormatRow kStatusModeFormat, kAccessDataFormat,
    kSceneControlFormat, kSceneInfoFormat, kRgbFormat, kTariffEnergyFormat,
    kGearDiagnosticFormat, kDaliDiagnosticFormat, kXyYFormat,
    kColourTransitionFormat, kColourControlFormat, kRgbwFormat,
    kRgbwControlFormat, kRgbControlFormat, kXyYTransitionFormat,
    kXyYControlFormat, kVersionFormat, kSerialNumberFormat, kDoubleNibbleFormat,
    kAlarmInfoFormat, kScalingSpeedFormat, kTariffNextFormat,
    kMBusAddressFormat, kPrioritisedModeFormat, kSceneConfigFormat,
    kFlaggedScalingFormat, kCombinedPositionFormat, kStatusSabFormat;

// status_command_formats.cc: a main value and the status/command octet,
// and the metering value.
extern const FormatRow kBitZ8Format, kEnumZ8Format, kUnsigned8Z8Format,
    kSigned8Z8Format, kUnsigned16Z8Format, kSigned16Z8Format, kSigned32Z8Format,
    kMeteringValueFormat;

// hvac_formats.cc: HVAC modes with delays, values with flags, demands.
extern const FormatRow kModeNextFormat, kValueFlags8Format, kTempFlags8Format,
    kTempFlags16Format, kEnergyDemWaterFormat, kTempDemand8Format,
    kTempDemand16Format, kHeatProducerDataFormat, kTempNextFormat,
    kEnergyDemAirFormat, kSupplyAirSetpointsFormat;

// setpoint_formats.cc: groups of setpoints.
extern const FormatRow kSigned16x3Format, kSigned16x4Format, kFloat16x3Format,
    kFloat16x4Format;

// code_formats.cc: language, region and locale codes.
extern const FormatRow kLanguageCodeFormat, kRegionCodeFormat, kLocaleFormat;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_FAMILIES_H_
