// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX property datatypes and the size in bytes of one element of each.

#include "morvane/property_info.h"

namespace Morvane {

// The PropertyInfo constructor walks these rows up to PDT_INVALID, so that row must stay last: a
// row after it would never be found, and without it the walk would run off the array. The bound 50
// counts the terminator and has to grow with each added row. The map keeps pointers into this
// table and finds rows by datatype, so the order of the others is free; of two rows with one
// datatype the later wins. GetPropertySize gives 8 for PDT_DATE_TIME, but 0 both for PDT_CONTROL
// and for a datatype not listed.
const PropertyInfo::PropertyDatatypeInfo
    PropertyInfo::_sPropertyDatatypeInfoArray[50] = {
        {PDT_CONTROL, 0},
        {PDT_CHAR, 1},
        {PDT_UNSIGNED_CHAR, 1},
        {PDT_INT, 2},
        {PDT_UNSIGNED_INT, 2},
        {PDT_KNX_FLOAT, 2},
        {PDT_DATE, 3},
        {PDT_TIME, 3},
        {PDT_LONG, 4},
        {PDT_UNSIGNED_LONG, 4},
        {PDT_FLOAT, 4},
        {PDT_DOUBLE, 8},
        {PDT_CHAR_BLOCK, 10},
        {PDT_POLL_GROUP_SETTING, 3},
        {PDT_SHORT_CHAR_BLOCK, 5},
        {PDT_DATE_TIME, 8},
        {PDT_VARIABLE_LENGTH, 0},
        {PDT_GENERIC_01, 1},
        {PDT_GENERIC_02, 2},
        {PDT_GENERIC_03, 3},
        {PDT_GENERIC_04, 4},
        {PDT_GENERIC_05, 5},
        {PDT_GENERIC_06, 6},
        {PDT_GENERIC_07, 7},
        {PDT_GENERIC_08, 8},
        {PDT_GENERIC_09, 9},
        {PDT_GENERIC_10, 10},
        {PDT_GENERIC_11, 11},
        {PDT_GENERIC_12, 12},
        {PDT_GENERIC_13, 13},
        {PDT_GENERIC_14, 14},
        {PDT_GENERIC_15, 15},
        {PDT_GENERIC_16, 16},
        {PDT_GENERIC_17, 17},
        {PDT_GENERIC_18, 18},
        {PDT_GENERIC_19, 19},
        {PDT_GENERIC_20, 20},
        {PDT_UTF8, 0},
        {PDT_VERSION, 2},
        {PDT_ALARM_INFO, 6},
        {PDT_BINARY_INFORMATION, 1},
        {PDT_BITSET8, 1},
        {PDT_BITSET16, 2},
        {PDT_ENUM8, 1},
        {PDT_SCALING, 1},
        {PDT_NE_VL, 0},
        {PDT_NE_FL, 0},
        {PDT_FUNCTION, 0},
        {PDT_ESCAPE, 0},
        {PDT_INVALID, 0},  // terminator
};

}  // namespace Morvane
