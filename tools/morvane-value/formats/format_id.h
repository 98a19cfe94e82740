// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The names of the formats: how a datapoint type's bytes are laid out. Each
// has one row in the format table (formats/format.h); catalogue rows point
// at one of them.

#ifndef MORVANE_VALUE_FORMATS_FORMAT_ID_H_
#define MORVANE_VALUE_FORMATS_FORMAT_ID_H_

namespace morvane_value {

enum class Format {
  kBoolean,               // 1.x: one bit
  kControlled,            // 2.x: control bit and value bit
  kStep,                  // 3.x: direction bit and 3-bit step code
  kEnum2,                 // 23.x: a 2-bit code with names
  kCharAscii,             // 4.001
  kCharLatin1,            // 4.002
  kUnsigned8,             // 5.x, 17.001
  kSigned8,               // 6.x
  kEnum8,                 // 20.x: an 8-bit code with names
  kFlags8,                // 21.x: eight named flags
  kUnsigned16,            // 7.x
  kSigned16,              // 8.x
  kFloat16,               // 9.x: KNX two-byte float
  kFlags16,               // 22.x: sixteen named flags
  kTimeOfDay,             // 10.001
  kDate,                  // 11.001
  kUnsigned32,            // 12.x
  kSigned32,              // 13.x
  kFloat32,               // 14.x: IEEE 754 single
  kSigned64,              // 29.x
  kStringAscii,           // 16.000
  kStringLatin1,          // 16.001
  kStringUtf8,            // 28.001: variable length, zero-terminated
  kStringLatin1Variable,  // 24.001: variable length, zero-terminated
  kDateTime,              // 19.001
  kStatusMode,            // 6.020
  kAccessData,            // 15.000
  kSceneControl,          // 18.001
  kSceneInfo,             // 26.001
  kRgb,                   // 232.600
  kTariffEnergy,          // 235.001
  kGearDiagnostic,        // 237.600
  kDaliDiagnostic,        // 238.600
  kXyY,                   // 242.600
  kColourTransition,      // 249.600
  kColourControl,         // 250.600
  kRgbw,                  // 251.600
  kRgbwControl,           // 252.600
  kRgbControl,            // 254.600
  kXyYTransition,         // 243.600
  kXyYControl,            // 253.600
  kVersion,               // 217.001
  kSerialNumber,          // 221.001
  kEnum3,                 // 31.101: a 3-bit code with names
  kFlags24,               // 30.1010: 24 named flags
  kFlags32,               // 27.001: 32 named flags
  kDoubleNibble,          // 25.1000: U4U4
  kAlarmInfo,             // 219.001: U8N8N8N8B8B8
  kScalingSpeed,          // 225.001, 225.002: U16U8, the type scales the time
  kTariffNext,            // 225.003: U16U8
  kMBusAddress,           // 230.1000: U16U32U8N8
  kPrioritisedMode,       // 236.001: B1N3N4
  kSceneConfig,           // 238.001: B2U6
  kFlaggedScaling,        // 239.001: U8r7B1
  kCombinedPosition,      // 240.800: U8U8B8
  kStatusSab,             // 241.800: U8U8B16
  kBitZ8,                 // 200.x: a named bit and the status/command octet
  kEnumZ8,                // 201.x: N8Z8
  kUnsigned8Z8,           // 202.x: U8Z8
  kSigned8Z8,             // 204.001: V8Z8
  kUnsigned16Z8,          // 203.x: U16Z8
  kSigned16Z8,            // 205.x: V16Z8
  kSigned32Z8,            // 218.x: V32Z8
  kMeteringValue,         // 229.001: V32N8Z8
  kModeNext,              // 206.x: U16N8, the mode's names the type's
  kValueFlags8,           // 207.x: U8B8, the flags the type's
  kTempFlags8,            // 209.x: V16B8
  kTempFlags16,           // 210.100: V16B16
  kEnergyDemWater,        // 211.100: U8N8
  kTempDemand8,           // 214.x: V16U8B8
  kTempDemand16,          // 215.x: V16U8B16
  kHeatProducerData,      // 216.100: U16U8N8B8
  kTempNext,              // 220.100: U16V16
  kEnergyDemAir,          // 223.100: V8N8N8
  kSupplyAirSetpoints,    // 224.100: V16V16N8N8
  kSigned16x3,            // 212.x: three V16 the type names
  kSigned16x4,            // 213.x: four V16
  kFloat16x3,             // 222.x: three F16
  kFloat16x4,             // 275.100: four F16
  kLanguageCode,          // 234.001: A8A8, lower case
  kRegionCode,            // 234.002: A8A8, upper case
  kLocale,                // 231.001: A8A8A8A8
  kCount
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_FORMAT_ID_H_
