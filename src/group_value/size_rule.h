// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The size rule of the typed accessors, in one place: an accessor of own
// size N goes on when the defined size is 0 or N, and otherwise throws
// GroupValueException("Size mismatch"). Internal to the library.

#ifndef MORVANE_SRC_GROUP_VALUE_SIZE_RULE_H_
#define MORVANE_SRC_GROUP_VALUE_SIZE_RULE_H_

namespace Morvane {
namespace size_rule {

// True when an accessor of own size ownSize may read or write a value of
// defined size definedSize.
constexpr bool Accepts(unsigned int definedSize, unsigned int ownSize) {
  return definedSize == 0 || definedSize == ownSize;
}

// Throws GroupValueException("Size mismatch").
[[noreturn]] void ThrowMismatch();

}  // namespace size_rule
}  // namespace Morvane

#endif  // MORVANE_SRC_GROUP_VALUE_SIZE_RULE_H_
