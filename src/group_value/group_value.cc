// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The group value itself: construction, raw bytes, the size derivation and
// the size rule that every typed accessor applies first.

#include "morvane/group_value.h"

#include "group_value/size_rule.h"

namespace Morvane {
namespace {

// The most bytes whose count of bits, 8 per byte, fits 32 bits.
constexpr unsigned int kMaxBytesWithBitCount = 0x1FFFFFFFu;

// A defined size that no accessor has, for byte counts whose bits do not
// fit 32 bits: such a value refuses every accessor, as 15 bytes or more do.
constexpr unsigned int kNoAccessorSize = 0xFFFFFFFFu;

// The defined size of a value received as byte_count bytes: undefined (0)
// for 0 or 1 byte, else 8 bits per byte.
unsigned int DerivedSize(unsigned int byte_count) {
  if (byte_count < 2) return 0;
  if (byte_count > kMaxBytesWithBitCount) return kNoAccessorSize;
  return 8u * byte_count;
}

}  // namespace

namespace size_rule {

void ThrowMismatch() { throw GroupValueException("Size mismatch"); }

}  // namespace size_rule

GroupValue::GroupValue() : _rawData(), _definedSize(0) {}

GroupValue::GroupValue(const BinaryData& data)
    : _rawData(data), _definedSize(DerivedSize(data.GetSize())) {}

GroupValue::GroupValue(const BinaryData& data, unsigned int definedSize)
    : _rawData(data), _definedSize(definedSize) {}

GroupValue::~GroupValue() = default;

unsigned int GroupValue::GetDefinedSize() const { return _definedSize; }

const BinaryData& GroupValue::GetRawData() const { return _rawData; }

void GroupValue::SetRawData(const BinaryData& data) {
  // Copy assignment leaves _rawData as it was if the copy cannot be
  // allocated, and the size is only touched afterwards.
  if (&data != &_rawData) _rawData = data;
  _definedSize = DerivedSize(_rawData.GetSize());
}

void GroupValue::CheckGetterSize(unsigned int ownSize) const {
  if (!size_rule::Accepts(_definedSize, ownSize)) size_rule::ThrowMismatch();
}

void GroupValue::AdoptSetterSize(unsigned int ownSize) {
  CheckGetterSize(ownSize);
  _definedSize = ownSize;
}

}  // namespace Morvane
