// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The compound HVAC types without a status/command octet: a mode and the
// delay until it (206.x), a value and a set of flags (207.x, 209.x,
// 210.100, 214.x, 215.x), demands, producer data and next temperatures.
// Where a format serves several types, the type names the value and its
// flags; temperatures are in steps of 0.02 °C, percentages 0 % to 100 % in
// steps of 1 % unless the type scales them.

#include "formats/families.h"
#include "formats/record_fields.h"
#include "formats/record_layout.h"

namespace morvane_value {
namespace {

constexpr Scale kFiftieths = {1, 50, 2};

// A V16 temperature of -273 °C to 655.34 °C.
constexpr Field Temperature(const char* name, unsigned int offset) {
  return {name,   offset,     16,   &kNumberField, -273,
          655.34, kFiftieths, "°C", true};
}
// The value that the type names, ranges and scales.
constexpr Field TypeValue(unsigned int offset, unsigned int width,
                          bool is_signed = false) {
  return {nullptr, offset,    width, &kNumberField,         0, 0, {},
          "",      is_signed, {},    kTypeName | kTypeValue};
}
// A name the type gives, for a field of the layout's kind and range.
constexpr Field TypeNamed(Field f) {
  f.name = nullptr;
  f.from_type = kTypeName;
  return f;
}

// The controller modes of 211.100, 223.100 and 224.100 (12 to 19 and 21
// to 255 reserved) and the emergency modes.
constexpr EnumName kControllerModes[] = {
    {0, "auto"},     {1, "heat"},        {2, "morning warmup"},
    {3, "cool"},     {4, "night purge"}, {5, "precool"},
    {6, "off"},      {7, "test"},        {8, "emergency heat"},
    {9, "fan only"}, {10, "free cool"},  {11, "ice"},
    {20, "NoDem"}};
constexpr EnumName kEmergencyModes[] = {{0, "normal"},
                                        {1, "emergency pressure"},
                                        {2, "emergency depressure"},
                                        {3, "emergency purge"},
                                        {4, "emergency shutdown"},
                                        {5, "emergency fire"}};
constexpr Field ControllerMode(unsigned int offset) {
  return {"contrModeAct", offset,          8, &kEnumField, 0, 0, {}, "",
          false,          kControllerModes};
}
constexpr Field EmergencyMode(unsigned int offset) {
  return {"hvacEmergMode", offset,         8, &kEnumField, 0, 0, {}, "",
          false,           kEmergencyModes};
}

// 206.x: the delay in minutes (0 for none or unknown), then the mode.
constexpr Field kModeNext[] = {
    {"delayTime", 0, 16, &kNumberField, 0, 65535, {}, "min"},
    {nullptr,
     16,
     8,
     &kEnumField,
     0,
     0,
     {},
     "",
     false,
     {},
     kTypeName | kTypeValue}};

// 207.x: U8B8; 209.x: V16B8; 210.100: V16B16.
constexpr Field kValueFlags8[] = {TypeValue(0, 8), TypeFlags(8, 8)};
constexpr Field kTempFlags8[] = {TypeValue(0, 16, true), TypeFlags(16, 8)};
constexpr Field kTempFlags16[] = {TypeValue(0, 16, true), TypeFlags(16, 16)};

// 211.100.
constexpr Field kEnergyDemWater[] = {WholePercent("energyDem", 0),
                                     ControllerMode(8)};

// 214.x: V16U8B8.
constexpr Field kTempDemand8[] = {Temperature("tempFlowDem", 0),
                                  WholePercent("relDemLimit", 16),
                                  TypeFlags(24, 8)};

// 215.x: V16U8B16, the temperature and the power named by the type.
constexpr Field kTempDemand16[] = {TypeNamed(Temperature("", 0)),
                                   TypeNamed(WholePercent("", 16)),
                                   TypeFlags(24, 16)};

// 216.100.
constexpr EnumName kBurnerTypes[] = {
    {1, "1 stage"}, {2, "2 stage"}, {3, "modulating"}};
constexpr Field kHeatProducerData[] = {
    {"pnom", 0, 16, &kNumberField, 0, 65535, {}, "kW"},
    WholePercent("bstageLimit", 16),
    {"burnerType", 24, 8, &kEnumField, 0, 0, {}, "", false, kBurnerTypes},
    Flag("oil", 39),
    Flag("gas", 38),
    Flag("solidState", 37)};

// 220.100: the delay in minutes (0: no next temperature), then it.
constexpr Field kTempNext[] = {
    {"delayTime", 0, 16, &kNumberField, 0, 65535, {}, "min"},
    Temperature("temp", 16)};

// 223.100: -100 % for full heating, 100 % for full cooling demand.
constexpr Field kEnergyDemAir[] = {
    {"energyDem", 0, 8, &kNumberField, -100, 100, {}, "%", true},
    ControllerMode(8),
    EmergencyMode(16)};

// 224.100.
constexpr Field kSupplyAirSetpoints[] = {Temperature("tempSetpCooling", 0),
                                         Temperature("tempSetpHeating", 16),
                                         ControllerMode(32), EmergencyMode(40)};

constexpr Layout kModeNextLayout = MakeLayout(Format::kModeNext, 24, kModeNext);
constexpr Layout kValueFlags8Layout =
    MakeLayout(Format::kValueFlags8, 16, kValueFlags8);
constexpr Layout kTempFlags8Layout =
    MakeLayout(Format::kTempFlags8, 24, kTempFlags8);
constexpr Layout kTempFlags16Layout =
    MakeLayout(Format::kTempFlags16, 32, kTempFlags16);
constexpr Layout kEnergyDemWaterLayout =
    MakeLayout(Format::kEnergyDemWater, 16, kEnergyDemWater);
constexpr Layout kTempDemand8Layout =
    MakeLayout(Format::kTempDemand8, 32, kTempDemand8);
constexpr Layout kTempDemand16Layout =
    MakeLayout(Format::kTempDemand16, 40, kTempDemand16);
constexpr Layout kHeatProducerDataLayout =
    MakeLayout(Format::kHeatProducerData, 40, kHeatProducerData);
constexpr Layout kTempNextLayout = MakeLayout(Format::kTempNext, 32, kTempNext);
constexpr Layout kEnergyDemAirLayout =
    MakeLayout(Format::kEnergyDemAir, 24, kEnergyDemAir);
constexpr Layout kSupplyAirSetpointsLayout =
    MakeLayout(Format::kSupplyAirSetpoints, 48, kSupplyAirSetpoints);

}  // namespace

const FormatRow kModeNextFormat = RecordRow<kModeNextLayout>();
const FormatRow kValueFlags8Format = RecordRow<kValueFlags8Layout>();
const FormatRow kTempFlags8Format = RecordRow<kTempFlags8Layout>();
const FormatRow kTempFlags16Format = RecordRow<kTempFlags16Layout>();
const FormatRow kEnergyDemWaterFormat = RecordRow<kEnergyDemWaterLayout>();
const FormatRow kTempDemand8Format = RecordRow<kTempDemand8Layout>();
const FormatRow kTempDemand16Format = RecordRow<kTempDemand16Layout>();
const FormatRow kHeatProducerDataFormat = RecordRow<kHeatProducerDataLayout>();
const FormatRow kTempNextFormat = RecordRow<kTempNextLayout>();
const FormatRow kEnergyDemAirFormat = RecordRow<kEnergyDemAirLayout>();
const FormatRow kSupplyAirSetpointsFormat =
    RecordRow<kSupplyAirSetpointsLayout>();

}  // namespace morvane_value
