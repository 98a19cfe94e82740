// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The 14-character string, DPT 16: one byte per character at positions 0 to
// 13, zeros after the text. Bytes travel unchanged in both directions; there
// is no character-set conversion. Positions from 14 on are never touched.

#include <string>

#include "morvane/group_value.h"

namespace Morvane {
namespace {

constexpr unsigned int kLength = 14;

}  // namespace

std::string GroupValue::GetAsString14() const {
  CheckGetterSize(8 * kLength);
  std::string text;
  for (unsigned int i = 0; i < kLength; ++i) {
    const unsigned char byte = _rawData.GetUInt8Value(i);
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

void GroupValue::SetAsString14(const std::string& text) {
  AdoptSetterSize(8 * kLength);
  // Every position is written, zeros after the text; characters from the
  // fifteenth on are dropped.
  for (unsigned int i = 0; i < kLength; ++i) {
    const unsigned char byte =
        i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    _rawData.SetUInt8Value(i, byte);
  }
}

}  // namespace Morvane
