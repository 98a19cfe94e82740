// Copyright (c) libmorvaneapi developers.
//
// The fixed-width scalar datapoints: boolean, unsigned fields of 2 to 6
// bits, 8-, 16-, 24- and 32-bit integers and the IEEE 754 single. Each
// accessor is one size check plus one big-endian read or write at
// position 0.

#include <cstdint>
#include <cstring>

#include "group_value/bit_fields.h"
#include "morvane/group_value.h"

namespace Morvane {

using bit_fields::LowBits;
using bit_fields::SignExtend;

bool GroupValue::GetAsBoolean() const {
  CheckGetterSize(1);
  return LowBits(_rawData.GetUInt8Value(0), 1) != 0;
}

void GroupValue::SetAsBoolean(bool value) {
  AdoptSetterSize(1);
  _rawData.SetUInt8Value(0, value ? 0x01 : 0x00);
}

// The 2- to 6-bit fields sit in the low bits of byte 0; the setter replaces
// the whole byte with the masked value.

unsigned char GroupValue::GetAsUnsigned2() const {
  CheckGetterSize(2);
  return LowBits(_rawData.GetUInt8Value(0), 2);
}

void GroupValue::SetAsUnsigned2(unsigned char value) {
  AdoptSetterSize(2);
  _rawData.SetUInt8Value(0, LowBits(value, 2));
}

unsigned char GroupValue::GetAsUnsigned3() const {
  CheckGetterSize(3);
  return LowBits(_rawData.GetUInt8Value(0), 3);
}

void GroupValue::SetAsUnsigned3(unsigned char value) {
  AdoptSetterSize(3);
  _rawData.SetUInt8Value(0, LowBits(value, 3));
}

unsigned char GroupValue::GetAsUnsigned4() const {
  CheckGetterSize(4);
  return LowBits(_rawData.GetUInt8Value(0), 4);
}

void GroupValue::SetAsUnsigned4(unsigned char value) {
  AdoptSetterSize(4);
  _rawData.SetUInt8Value(0, LowBits(value, 4));
}

unsigned char GroupValue::GetAsUnsigned5() const {
  CheckGetterSize(5);
  return LowBits(_rawData.GetUInt8Value(0), 5);
}

void GroupValue::SetAsUnsigned5(unsigned char value) {
  AdoptSetterSize(5);
  _rawData.SetUInt8Value(0, LowBits(value, 5));
}

unsigned char GroupValue::GetAsUnsigned6() const {
  CheckGetterSize(6);
  return LowBits(_rawData.GetUInt8Value(0), 6);
}

void GroupValue::SetAsUnsigned6(unsigned char value) {
  AdoptSetterSize(6);
  _rawData.SetUInt8Value(0, LowBits(value, 6));
}

char GroupValue::GetAsChar() const {
  CheckGetterSize(8);
  return static_cast<char>(_rawData.GetUInt8Value(0));
}

void GroupValue::SetAsChar(char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, static_cast<unsigned char>(value));
}

unsigned char GroupValue::GetAsUnsigned8() const {
  CheckGetterSize(8);
  return _rawData.GetUInt8Value(0);
}

void GroupValue::SetAsUnsigned8(unsigned char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, value);
}

signed char GroupValue::GetAsSigned8() const {
  CheckGetterSize(8);
  return static_cast<signed char>(SignExtend(_rawData.GetUInt8Value(0), 8));
}

void GroupValue::SetAsSigned8(signed char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, static_cast<unsigned char>(value));
}

unsigned short GroupValue::GetAsUnsigned16() const {
  CheckGetterSize(16);
  return _rawData.GetUInt16Value(0);
}

void GroupValue::SetAsUnsigned16(unsigned short value) {
  AdoptSetterSize(16);
  _rawData.SetUInt16Value(0, value);
}

short GroupValue::GetAsSigned16() const {
  CheckGetterSize(16);
  return static_cast<short>(SignExtend(_rawData.GetUInt16Value(0), 16));
}

void GroupValue::SetAsSigned16(short value) {
  AdoptSetterSize(16);
  _rawData.SetUInt16Value(0, static_cast<unsigned short>(value));
}

unsigned long GroupValue::GetAsUnsigned24() const {
  CheckGetterSize(24);
  return _rawData.GetUInt24Value(0);
}

void GroupValue::SetAsUnsigned24(unsigned long value) {
  AdoptSetterSize(24);
  _rawData.SetUInt24Value(0, value & 0xFFFFFFul);
}

unsigned long GroupValue::GetAsUnsigned32() const {
  CheckGetterSize(32);
  return _rawData.GetUInt32Value(0);
}

void GroupValue::SetAsUnsigned32(unsigned long value) {
  AdoptSetterSize(32);
  _rawData.SetUInt32Value(0, value & 0xFFFFFFFFul);
}

long GroupValue::GetAsSigned32() const {
  CheckGetterSize(32);
  return SignExtend(_rawData.GetUInt32Value(0), 32);
}

void GroupValue::SetAsSigned32(long value) {
  AdoptSetterSize(32);
  // Conversion to unsigned keeps the two's-complement bits.
  _rawData.SetUInt32Value(0, static_cast<unsigned long>(value) & 0xFFFFFFFFul);
}

// The single's bit pattern travels unchanged, copied byte for byte: NaN
// payloads, infinities, -0.0 and subnormals stay exactly as they are.
static_assert(sizeof(float) == sizeof(std::uint32_t), "IEEE 754 single");

float GroupValue::GetAsFloat32() const {
  CheckGetterSize(32);
  const auto bits = static_cast<std::uint32_t>(_rawData.GetUInt32Value(0));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void GroupValue::SetAsFloat32(float value) {
  AdoptSetterSize(32);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  _rawData.SetUInt32Value(0, bits);
}

}  // namespace Morvane
