// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Writing and reading KNX addresses.

#include "telegrams/address.h"

#include <vector>

#include "text/numbers.h"

namespace morvane_value {
namespace {

// Converts 16-bit KNX addresses to text and back. The writers cut the raw word apart with shifts
// and masks, so every 16-bit value has a text. The parsers check each part against the largest
// value its bits can hold before packing, so no part spills into its neighbour, and they write
// their outputs only on success: after false the caller's values are unchanged. The tables are
// constant and no call leaves state for the next.
struct StyleName {
  AddressStyle style;
  const char* name;
};
constexpr StyleName kStyleNames[] = {{AddressStyle::kThreeLevel, "ThreeLevel"},
                                     {AddressStyle::kTwoLevel, "TwoLevel"},
                                     {AddressStyle::kFree, "Free"}};

// One part of an address: digits alone, at most five of them.
bool ParseNumber(std::string_view text, unsigned long max,
                 unsigned long* value) {
  unsigned long long number = 0;
  // Five digits reach 65535, the largest free-style address. The cap also refuses zero-padded text
  // such as "000001", whose value alone would fit.
  if (text.size() > 5 ||
      ParseUnsigned(text, max, &number) != NumberStatus::kOk) {
    return false;
  }
  *value = static_cast<unsigned long>(number);
  return true;
}

}  // namespace

std::string FormatGroupAddress(std::uint16_t raw, AddressStyle style) {
  switch (style) {
    case AddressStyle::kThreeLevel:
      // 2563 is 0x0A03: 2563 >> 11 is 1, (2563 >> 8) & 7 is 10 & 7 = 2 and the low byte is 3,
      // giving 1/2/3.
      return std::to_string(raw >> 11) + '/' + std::to_string((raw >> 8) & 7) +
             '/' + std::to_string(raw & 0xFF);
    case AddressStyle::kTwoLevel:
      // The middle and sub group bits read as one number: 2563 & 0x7FF is 515, giving 1/515.
      return std::to_string(raw >> 11) + '/' + std::to_string(raw & 0x7FF);
    case AddressStyle::kFree:
      break;
  }
  return std::to_string(raw);
}

std::string FormatIndividualAddress(std::uint16_t raw) {
  char buffer[kIndividualAddressChars];
  // The view points into the local buffer and has no terminator, so it is copied into a string
  // before the buffer goes away.
  return std::string(WriteIndividualAddress(raw, buffer));
}

std::string_view WriteIndividualAddress(std::uint16_t raw, char* buffer) {
  // By hand: a record writes one or two of these, and to_chars costs more
  // than the few digits.
  char* at = buffer;
  // Area and line are four bits each, so at most 15: their tens digit can only be 1. 0xFFFF gives
  // 15.15.255, which fills the nine characters exactly.
  const unsigned int area = raw >> 12u, line = (raw >> 8u) & 15u,
                     device = raw & 0xFFu;
  if (area >= 10) *at++ = '1';
  *at++ = static_cast<char>('0' + area % 10);
  *at++ = '.';
  if (line >= 10) *at++ = '1';
  *at++ = static_cast<char>('0' + line % 10);
  *at++ = '.';
  if (device >= 100) *at++ = static_cast<char>('0' + device / 100);
  // Tests the whole device number, not its tens digit, so that 207 keeps its middle zero.
  if (device >= 10) *at++ = static_cast<char>('0' + device / 10 % 10);
  *at++ = static_cast<char>('0' + device % 10);
  return std::string_view(buffer, static_cast<std::size_t>(at - buffer));
}

bool ParseIndividualAddress(std::string_view text, std::uint16_t* raw) {
  static constexpr unsigned long long kMax[3] = {15, 15, 255};
  unsigned long long parts[3] = {};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = i < 2 ? text.find('.', start) : text.size();
    if (dot == std::string_view::npos) return false;
    const std::string_view part = text.substr(start, dot - start);
    if (part.size() > 3 ||
        ParseUnsigned(part, kMax[i], &parts[i]) != NumberStatus::kOk) {
      return false;
    }
    // After a trailing dot this equals text.size(), which substr still accepts, giving an empty
    // part. Only after the third part is it one past that, and then the loop is over.
    start = dot + 1;
  }
  *raw = static_cast<std::uint16_t>(parts[0] << 12 | parts[1] << 8 | parts[2]);
  return true;
}

bool ParseAddressStyle(std::string_view name, AddressStyle* style) {
  for (const StyleName& row : kStyleNames) {
    if (name == row.name) {
      *style = row.style;
      return true;
    }
  }
  return false;
}

bool ParseGroupAddress(std::string_view text, std::uint16_t* raw,
                       AddressStyle* style) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t slash = text.find('/', start);
    // Without a further slash the count is close to npos, and substr cuts it to the rest of the
    // text.
    parts.push_back(text.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  unsigned long a = 0, b = 0, c = 0;
  // At least one part is present, since empty text yields one empty part. Four or more match no
  // style.
  switch (parts.size()) {
    case 1:
      if (!ParseNumber(parts[0], 0xFFFF, &a)) return false;
      *raw = static_cast<std::uint16_t>(a);
      *style = AddressStyle::kFree;
      return true;
    case 2:
      if (!ParseNumber(parts[0], 31, &a) || !ParseNumber(parts[1], 0x7FF, &b))
        return false;
      *raw = static_cast<std::uint16_t>(a << 11 | b);
      *style = AddressStyle::kTwoLevel;
      return true;
    case 3:
      if (!ParseNumber(parts[0], 31, &a) || !ParseNumber(parts[1], 7, &b) ||
          !ParseNumber(parts[2], 0xFF, &c))
        return false;
      *raw = static_cast<std::uint16_t>(a << 11 | b << 8 | c);
      *style = AddressStyle::kThreeLevel;
      return true;
    default:
      return false;
  }
}

// The returned reference is to a static table and stays valid for the whole run. Only the first
// count entries of each array mean anything; the rest are filled with 0 and "".
const AddressLevels& LevelsOf(AddressStyle style) {
  static constexpr AddressLevels kThreeLevel = {
      3,
      {31, 7, 255},
      {11, 8, 0},
      {"main group", "middle group", "sub group"},
      "three-level"};
  static constexpr AddressLevels kTwoLevel = {2,
                                              {31, 2047, 0},
                                              {11, 0, 0},
                                              {"main group", "sub group", ""},
                                              "two-level"};
  static constexpr AddressLevels kFree = {
      1, {65535, 0, 0}, {0, 0, 0}, {"address", "", ""}, "free"};
  switch (style) {
    case AddressStyle::kThreeLevel:
      return kThreeLevel;
    case AddressStyle::kTwoLevel:
      return kTwoLevel;
    case AddressStyle::kFree:
      break;
  }
  return kFree;
}

}  // namespace morvane_value
