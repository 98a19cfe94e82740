// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The fixed-width scalar datapoints: boolean, unsigned fields of 2 to 6
// bits, 8-, 16-, 24- and 32-bit integers and the IEEE 754 single. Each
// accessor is one size check plus one big-endian read or write at
// position 0; a getter is its field's read (group_value/field_read.h) and
// the decoding of the number read.

#include <cstdint>
#include <cstring>

#include "group_value/bit_fields.h"
#include "group_value/field_read.h"
#include "morvane/group_value.h"

namespace Morvane {

using bit_fields::LowBits;
using bit_fields::SignExtend;
using field_read::Read;

namespace {

// How each getter decodes the big-endian number of its bytes.

bool DecodeBoolean(unsigned long raw) { return LowBits(raw, 1) != 0; }

template <unsigned int Width>
unsigned char DecodeLowBits(unsigned long raw) {
  return LowBits(raw, Width);
}

char DecodeChar(unsigned long raw) {
  return static_cast<char>(static_cast<unsigned char>(raw));
}

unsigned char DecodeUnsigned8(unsigned long raw) {
  return static_cast<unsigned char>(raw);
}

signed char DecodeSigned8(unsigned long raw) {
  return static_cast<signed char>(SignExtend(raw, 8));
}

unsigned short DecodeUnsigned16(unsigned long raw) {
  return static_cast<unsigned short>(raw);
}

short DecodeSigned16(unsigned long raw) {
  return static_cast<short>(SignExtend(raw, 16));
}

unsigned long DecodeUnsigned(unsigned long raw) { return raw; }

long DecodeSigned32(unsigned long raw) { return SignExtend(raw, 32); }

// The single's bit pattern travels unchanged, copied byte for byte: NaN
// payloads, infinities, -0.0 and subnormals stay exactly as they are.
static_assert(sizeof(float) == sizeof(std::uint32_t), "IEEE 754 single");

float DecodeFloat32(unsigned long raw) {
  const auto bits = static_cast<std::uint32_t>(raw);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

bool GroupValue::GetAsBoolean() const {
  return Read<1, 1, DecodeBoolean>(_rawData, _definedSize);
}

void GroupValue::SetAsBoolean(bool value) {
  AdoptSetterSize(1);
  _rawData.SetUInt8Value(0, value ? 0x01 : 0x00);
}

// The 2- to 6-bit fields sit in the low bits of byte 0; the setter replaces
// the whole byte with the masked value.

unsigned char GroupValue::GetAsUnsigned2() const {
  return Read<2, 1, DecodeLowBits<2>>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned2(unsigned char value) {
  AdoptSetterSize(2);
  _rawData.SetUInt8Value(0, LowBits(value, 2));
}

unsigned char GroupValue::GetAsUnsigned3() const {
  return Read<3, 1, DecodeLowBits<3>>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned3(unsigned char value) {
  AdoptSetterSize(3);
  _rawData.SetUInt8Value(0, LowBits(value, 3));
}

unsigned char GroupValue::GetAsUnsigned4() const {
  return Read<4, 1, DecodeLowBits<4>>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned4(unsigned char value) {
  AdoptSetterSize(4);
  _rawData.SetUInt8Value(0, LowBits(value, 4));
}

unsigned char GroupValue::GetAsUnsigned5() const {
  return Read<5, 1, DecodeLowBits<5>>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned5(unsigned char value) {
  AdoptSetterSize(5);
  _rawData.SetUInt8Value(0, LowBits(value, 5));
}

unsigned char GroupValue::GetAsUnsigned6() const {
  return Read<6, 1, DecodeLowBits<6>>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned6(unsigned char value) {
  AdoptSetterSize(6);
  _rawData.SetUInt8Value(0, LowBits(value, 6));
}

char GroupValue::GetAsChar() const {
  return Read<8, 1, DecodeChar>(_rawData, _definedSize);
}

void GroupValue::SetAsChar(char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, static_cast<unsigned char>(value));
}

unsigned char GroupValue::GetAsUnsigned8() const {
  return Read<8, 1, DecodeUnsigned8>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned8(unsigned char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, value);
}

signed char GroupValue::GetAsSigned8() const {
  return Read<8, 1, DecodeSigned8>(_rawData, _definedSize);
}

void GroupValue::SetAsSigned8(signed char value) {
  AdoptSetterSize(8);
  _rawData.SetUInt8Value(0, static_cast<unsigned char>(value));
}

unsigned short GroupValue::GetAsUnsigned16() const {
  return Read<16, 2, DecodeUnsigned16>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned16(unsigned short value) {
  AdoptSetterSize(16);
  _rawData.SetUInt16Value(0, value);
}

short GroupValue::GetAsSigned16() const {
  return Read<16, 2, DecodeSigned16>(_rawData, _definedSize);
}

void GroupValue::SetAsSigned16(short value) {
  AdoptSetterSize(16);
  _rawData.SetUInt16Value(0, static_cast<unsigned short>(value));
}

unsigned long GroupValue::GetAsUnsigned24() const {
  return Read<24, 3, DecodeUnsigned>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned24(unsigned long value) {
  AdoptSetterSize(24);
  _rawData.SetUInt24Value(0, value & 0xFFFFFFul);
}

unsigned long GroupValue::GetAsUnsigned32() const {
  return Read<32, 4, DecodeUnsigned>(_rawData, _definedSize);
}

void GroupValue::SetAsUnsigned32(unsigned long value) {
  AdoptSetterSize(32);
  _rawData.SetUInt32Value(0, value & 0xFFFFFFFFul);
}

long GroupValue::GetAsSigned32() const {
  return Read<32, 4, DecodeSigned32>(_rawData, _definedSize);
}

void GroupValue::SetAsSigned32(long value) {
  AdoptSetterSize(32);
  // Conversion to unsigned keeps the two's-complement bits.
  _rawData.SetUInt32Value(0, static_cast<unsigned long>(value) & 0xFFFFFFFFul);
}

float GroupValue::GetAsFloat32() const {
  return Read<32, 4, DecodeFloat32>(_rawData, _definedSize);
}

void GroupValue::SetAsFloat32(float value) {
  AdoptSetterSize(32);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  _rawData.SetUInt32Value(0, bits);
}

}  // namespace Morvane
