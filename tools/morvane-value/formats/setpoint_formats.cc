// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Groups of setpoints in one payload: three or four signed 16-bit values
// (212.x, 213.x) or KNX two-byte floats (222.x, 275.100), one per mode
// (comfort, standby, economy, building protection, or the DHW modes). The
// type names the values and gives their unit, range and, for the 16-bit
// ones, their step; a float may be "invalid" (7F FF), field by field.

#include "formats/families.h"
#include "formats/record_fields.h"
#include "formats/record_layout.h"

namespace morvane_value {
namespace {

constexpr Field Setpoint(const FieldKind* kind, unsigned int index) {
  return {nullptr,
          16 * index,
          16,
          kind,
          0,
          0,
          {},
          "",
          true,
          {},
          kTypeName | kTypeValue};
}

constexpr Field kSigned16x3[] = {Setpoint(&kNumberField, 0),
                                 Setpoint(&kNumberField, 1),
                                 Setpoint(&kNumberField, 2)};
constexpr Field kSigned16x4[] = {
    Setpoint(&kNumberField, 0), Setpoint(&kNumberField, 1),
    Setpoint(&kNumberField, 2), Setpoint(&kNumberField, 3)};
constexpr Field kFloat16x3[] = {Setpoint(&kFloat16Field, 0),
                                Setpoint(&kFloat16Field, 1),
                                Setpoint(&kFloat16Field, 2)};
constexpr Field kFloat16x4[] = {
    Setpoint(&kFloat16Field, 0), Setpoint(&kFloat16Field, 1),
    Setpoint(&kFloat16Field, 2), Setpoint(&kFloat16Field, 3)};

constexpr Layout kSigned16x3Layout =
    MakeLayout(Format::kSigned16x3, 48, kSigned16x3);
constexpr Layout kSigned16x4Layout =
    MakeLayout(Format::kSigned16x4, 64, kSigned16x4);
constexpr Layout kFloat16x3Layout =
    MakeLayout(Format::kFloat16x3, 48, kFloat16x3);
constexpr Layout kFloat16x4Layout =
    MakeLayout(Format::kFloat16x4, 64, kFloat16x4);

}  // namespace

const FormatRow kSigned16x3Format = RecordRow<kSigned16x3Layout>();
const FormatRow kSigned16x4Format = RecordRow<kSigned16x4Layout>();
const FormatRow kFloat16x3Format = RecordRow<kFloat16x3Layout>();
const FormatRow kFloat16x4Format = RecordRow<kFloat16x4Layout>();

}  // namespace morvane_value
