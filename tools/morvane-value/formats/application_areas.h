// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX application areas, the codes of 20.006 and of the application
// area field of 219.001 alike.

#ifndef MORVANE_VALUE_FORMATS_APPLICATION_AREAS_H_
#define MORVANE_VALUE_FORMATS_APPLICATION_AREAS_H_

#include "formats/datapoint_type.h"

namespace morvane_value {

inline constexpr EnumName kApplicationAreas[] = {
    {0, "no fault"},
    {1, "system and functions of common interest"},
    {10, "HVAC general FBs"},
    {11, "HVAC hot water heating"},
    {12, "HVAC direct electrical heating"},
    {13, "HVAC terminal units"},
    {14, "HVAC VAC"},
    {20, "lighting"},
    {30, "security"},
    {40, "load management"},
    {50, "shutters and blinds"}};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_APPLICATION_AREAS_H_
