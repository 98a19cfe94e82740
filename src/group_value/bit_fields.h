// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Bit-field helpers shared by the datapoint codecs of GroupValue. They work
// on unsigned numbers only, so that no codec shifts a negative value or
// overflows a signed one: a signed argument converted to unsigned long keeps
// its two's-complement low bits, which is all a field ever takes from it.

#ifndef MORVANE_SRC_GROUP_VALUE_BIT_FIELDS_H_
#define MORVANE_SRC_GROUP_VALUE_BIT_FIELDS_H_

namespace Morvane {
namespace bit_fields {

// The low width bits of value as a byte; width from 1 to 8. A negative
// signed argument gives the low bits of its two's-complement form.
constexpr unsigned char LowBits(unsigned long value, unsigned int width) {
  return static_cast<unsigned char>(value & ((1ul << width) - 1u));
}

// The low 8 bits of value (the byte of a possibly negative number).
constexpr unsigned char LowByte(unsigned long value) {
  return LowBits(value, 8);
}

// The low width bits of raw read as a two's-complement number; width from 1
// to 32. Computed without signed overflow whatever the width of long.
constexpr long SignExtend(unsigned long raw, unsigned int width) {
  const unsigned long sign = 1ul << (width - 1);
  const unsigned long magnitude = raw & (sign - 1u);
  // With the sign bit set the value is magnitude - 2^(width-1), that is
  // -(2^(width-1) - 1 - magnitude) - 1, every step in range of long.
  return (raw & sign) != 0 ? -static_cast<long>((sign - 1u) - magnitude) - 1
                           : static_cast<long>(magnitude);
}

static_assert(LowBits(0xABu, 4) == 0x0B, "mask of 4 bits");
static_assert(LowByte(static_cast<unsigned long>(-1)) == 0xFF, "byte of -1");
static_assert(SignExtend(0xFFu, 8) == -1, "8-bit -1");
static_assert(SignExtend(0x80u, 8) == -128, "8-bit minimum");
static_assert(SignExtend(0x7Fu, 8) == 127, "8-bit maximum");
static_assert(SignExtend(0x80000000ul, 32) == -2147483647l - 1,
              "32-bit minimum");

}  // namespace bit_fields
}  // namespace Morvane

#endif  // MORVANE_SRC_GROUP_VALUE_BIT_FIELDS_H_
