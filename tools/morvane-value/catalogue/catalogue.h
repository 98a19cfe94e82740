// Copyright (c) libmorvaneapi developers.
//
// The datapoint types the tool knows: KNX main types with their standard
// subtypes, each with its name, unit, value range and, for the one-bit and
// control types, the words of its two states. The whole catalogue is one
// table in catalogue.cc; everything else looks rows up in it.

#ifndef MORVANE_VALUE_CATALOGUE_H_
#define MORVANE_VALUE_CATALOGUE_H_

#include <cstddef>
#include <string_view>

namespace morvane_value {

// How a datapoint type's bytes are laid out and its value written: one
// format per GroupValue accessor family, with the character set where it
// matters.
enum class Format {
  kBoolean,       // 1.x: one bit
  kControlled,    // 2.x: control bit and value bit
  kStep,          // 3.x: direction bit and 3-bit step code
  kCharAscii,     // 4.001
  kCharLatin1,    // 4.002 and 4
  kScaled8,       // 5.001, 5.003: 0..255 scaled to 0..max
  kUnsigned8,     // other 5.x
  kSigned8,       // 6.x
  kUnsigned16,    // 7.x
  kSigned16,      // 8.x
  kFloat16,       // 9.x: KNX two-byte float
  kTimeOfDay,     // 10.001
  kDate,          // 11.001
  kUnsigned32,    // 12.x
  kSigned32,      // 13.x
  kFloat32,       // 14.x: IEEE 754 single
  kStringAscii,   // 16.000
  kStringLatin1,  // 16.001 and 16
  kDateTime,      // 19.001
};

struct DatapointType {
  const char* id;  // "9.001", or the main type alone ("9")
  Format format;
  const char* name;  // "temperature"
  const char* unit;  // "°C"; "" for none
  double min;        // the range of values encode accepts; for kScaled8
  double max;        //   max is the value the raw 255 stands for
  const char* word0 = nullptr;  // kBoolean, kControlled, kStep: the
  const char* word1 = nullptr;  //   words of the bit's two states
};

// The size of a payload of this format in bits (1 to 6 for the short
// types, which still travel as one byte).
unsigned int FormatBits(Format format);

// The size of a payload of this format in whole bytes.
unsigned int FormatBytes(Format format);

// The row of id ("9.001", "9"), or null. Subtype numbers compare as
// numbers, so "9.1" finds "9.001".
const DatapointType* FindDatapointType(std::string_view id);

// Every row, in catalogue order.
const DatapointType* CatalogueBegin();
const DatapointType* CatalogueEnd();

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CATALOGUE_H_
