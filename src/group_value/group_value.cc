// Copyright (c) libmorvaneapi developers.
//
// The group value itself: construction, raw bytes, the size derivation and
// the size rule that every typed accessor applies first.

#include "morvane/group_value.h"

namespace Morvane {
namespace {

// The defined size of a value received as byte_count bytes: undefined (0)
// for 0 or 1 byte, else 8 bits per byte.
unsigned int DerivedSize(unsigned int byte_count) {
  return byte_count < 2 ? 0u : 8u * byte_count;
}

}  // namespace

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
  if (_definedSize != 0 && _definedSize != ownSize)
    throw GroupValueException("Size mismatch");
}

void GroupValue::AdoptSetterSize(unsigned int ownSize) {
  CheckGetterSize(ownSize);
  _definedSize = ownSize;
}

}  // namespace Morvane
