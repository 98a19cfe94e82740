// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNX property datatypes by name ("PDT_DATE_TIME") or code ("15", "0x0F"),
// for the pdt-size command. Sizes come from PropertyInfo.

#ifndef MORVANE_VALUE_CATALOGUE_PROPERTY_TYPES_H_
#define MORVANE_VALUE_CATALOGUE_PROPERTY_TYPES_H_

#include <string_view>

#include "morvane/property_info.h"

namespace morvane_value {

// The datatype named by text: its enumerator name with or without the
// PDT_ prefix, in any case, or its code in decimal or 0x-hexadecimal.
// False when text names none of the listed datatypes.
bool FindPropertyDatatype(std::string_view text,
                          Morvane::PropertyDatatype* datatype);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CATALOGUE_PROPERTY_TYPES_H_
