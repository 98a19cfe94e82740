// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The format table, indexed by Format.

#include <iterator>

#include "formats/families.h"
#include "formats/format.h"

namespace morvane_value {

// In Format order; tests check each row names its own index.
const FormatRow* const kFormatRows[] = {
    &kBooleanFormat,
    &kControlledFormat,
    &kStepFormat,
    &kEnum2Format,
    &kCharAsciiFormat,
    &kCharLatin1Format,
    &kUnsigned8Format,
    &kSigned8Format,
    &kEnum8Format,
    &kFlags8Format,
    &kUnsigned16Format,
    &kSigned16Format,
    &kFloat16Format,
    &kFlags16Format,
    &kTimeOfDayFormat,
    &kDateFormat,
    &kUnsigned32Format,
    &kSigned32Format,
    &kFloat32Format,
    &kSigned64Format,
    &kStringAsciiFormat,
    &kStringLatin1Format,
    &kStringUtf8Format,
    &kStringLatin1VariableFormat,
    &kDateTimeFormat,
    &kStatusModeFormat,
    &kAccessDataFormat,
    &kSceneControlFormat,
    &kSceneInfoFormat,
    &kRgbFormat,
    &kTariffEnergyFormat,
    &kGearDiagnosticFormat,
    &kDaliDiagnosticFormat,
    &kXyYFormat,
    &kColourTransitionFormat,
    &kColourControlFormat,
    &kRgbwFormat,
    &kRgbwControlFormat,
    &kRgbControlFormat,
    &kXyYTransitionFormat,
    &kXyYControlFormat,
    &kVersionFormat,
    &kSerialNumberFormat,
    &kEnum3Format,
    &kFlags24Format,
    &kFlags32Format,
    &kBitZ8Format,
    &kEnumZ8Format,
    &kUnsigned8Z8Format,
    &kSigned8Z8Format,
    &kUnsigned16Z8Format,
    &kSigned16Z8Format,
    &kSigned32Z8Format,
    &kMeteringValueFormat,
    &kModeNextFormat,
    &kValueFlags8Format,
    &kTempFlags8Format,
    &kTempFlags16Format,
    &kEnergyDemWaterFormat,
    &kTempDemand8Format,
    &kTempDemand16Format,
    &kHeatProducerSpecFormat,
    &kTempNextFormat,
    &kEnergyDemAirFormat,
    &kSupplyAirSetpointsFormat,
    &kSigned16x3Format,
    &kSigned16x4Format,
    &kFloat16x3Format,
    &kFloat16x4Format,
    &kLanguageCodeFormat,
    &kRegionCodeFormat,
    &kLocaleFormat,
};
// A row's position is its meaning: FormatOf casts the Format to an index and follows the pointer
// there, with no bounds check and no look at the row's own format member. The assertion compares
// the number of entries with kCount, which stands last in the enum and so equals the number of
// enumerators before it. It sees counts only: two exchanged rows keep the size and still compile,
// and a type would then be read and written by another type's codec. A new Format needs its row at
// the same position as its enumerator, ahead of kCount.
static_assert(std::size(kFormatRows) ==
                  static_cast<std::size_t>(Format::kCount),
              "one row per Format");

}  // namespace morvane_value
