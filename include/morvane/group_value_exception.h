// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// GroupValueException is thrown by value by the typed accessors of
// GroupValue when a value's defined size is not the accessor's own size.
// Its text is then exactly "Size mismatch". Catch it as GroupValueException
// or as std::exception.

#ifndef MORVANE_GROUP_VALUE_EXCEPTION_H_
#define MORVANE_GROUP_VALUE_EXCEPTION_H_

#include <exception>
#include <string>

#include "morvane/export.h"

namespace Morvane {

class MORVANE_EXPORT GroupValueException : public std::exception {
 public:
  // Copies message. REQUIRES: message is a NUL-terminated text, not null.
  // Does not throw: if the copy cannot be allocated the process terminates.
  explicit GroupValueException(const char* message) noexcept;

  virtual ~GroupValueException() noexcept;

  // The message; valid as long as this object lives.
  virtual const char* what() const noexcept;

 private:
  std::string _message;
};

}  // namespace Morvane

#endif  // MORVANE_GROUP_VALUE_EXCEPTION_H_
