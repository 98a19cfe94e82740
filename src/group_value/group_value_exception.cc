// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "morvane/group_value_exception.h"

namespace Morvane {

// noexcept: should copying the message fail, std::terminate ends the
// process rather than an exception of the wrong type escaping.
GroupValueException::GroupValueException(const char* message) noexcept
    : _message(message) {}

GroupValueException::~GroupValueException() noexcept = default;

const char* GroupValueException::what() const noexcept {
  return _message.c_str();
}

}  // namespace Morvane
