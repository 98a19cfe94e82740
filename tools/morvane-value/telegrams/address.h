// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNX addresses as people write them: group addresses in the three styles
// of ETS (ThreeLevel 1/2/3, TwoLevel 1/515, Free 2563) and individual
// addresses (1.1.4).

#ifndef MORVANE_VALUE_TELEGRAMS_ADDRESS_H_
#define MORVANE_VALUE_TELEGRAMS_ADDRESS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane_value {

enum class AddressStyle { kThreeLevel, kTwoLevel, kFree };

// raw in style: 5 bits main group, 3 bits middle group, 8 bits sub group
// (ThreeLevel), 5 and 11 bits (TwoLevel) or the number itself (Free).
std::string FormatGroupAddress(std::uint16_t raw, AddressStyle style);

// area.line.device, 4, 4 and 8 bits.
std::string FormatIndividualAddress(std::uint16_t raw);

// The same written into buffer, which holds kIndividualAddressChars
// characters ("15.15.255"), without allocating; a view of it.
inline constexpr std::size_t kIndividualAddressChars = 9;
std::string_view WriteIndividualAddress(std::uint16_t raw, char* buffer);

// An individual address area.line.device (4, 4 and 8 bits, one to three
// digits each); false when text is none.
bool ParseIndividualAddress(std::string_view text, std::uint16_t* raw);

// The style named as in an ETS project ("ThreeLevel", "TwoLevel", "Free");
// false for any other name.
bool ParseAddressStyle(std::string_view name, AddressStyle* style);

// A group address in any of the three styles, its style told by its number
// of slashes; false when it is none or a part is out of range.
bool ParseGroupAddress(std::string_view text, std::uint16_t* raw,
                       AddressStyle* style);

// The levels of a group address in a style, from the top: how many, and
// for each the largest value and where its bits start. Three-level: main
// group 0-31 (bits 11-15), middle group 0-7 (8-10), sub group 0-255 (0-7).
struct AddressLevels {
  unsigned int count;
  unsigned int max[3];
  unsigned int shift[3];
  const char* names[3];  // "main group", ...
  const char* style;     // "three-level", "two-level", "free"
};
const AddressLevels& LevelsOf(AddressStyle style);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_ADDRESS_H_
