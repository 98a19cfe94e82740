// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The failures the tool reports and its exit statuses. A UsageError means
// the command line itself is wrong (exit status 2); a DataError means a
// payload or a value the user gave cannot be decoded or encoded (exit
// status 1). Anything else reaching main, a GroupValueException above all,
// is a fault of the tool itself (exit status 70, EX_SOFTWARE of
// sysexits.h). Each carries one line of text for standard error.

#ifndef MORVANE_VALUE_TEXT_ERRORS_H_
#define MORVANE_VALUE_TEXT_ERRORS_H_

#include <stdexcept>
#include <string>

namespace morvane_value {

class UsageError : public std::runtime_error {
 public:
  // hint: where to look next, printed after the message.
  explicit UsageError(
      const std::string& message,
      const std::string& hint = "morvane-value --help shows the usage")
      : std::runtime_error(message), _hint(hint) {}

  const std::string& hint() const { return _hint; }

 private:
  std::string _hint;
};

class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message)
      : std::runtime_error(message) {}
};

// The message of a command or file kind this build was made without:
// "this build has no knxd support (it needs knxd's client library, Debian
// package knxd-dev, when morvane-value is built)". Tests take a failure
// with this text as a part the build left out.
inline std::string LeftOutMessage(const std::string& what,
                                  const std::string& needs,
                                  const std::string& packages) {
  return "this build has no " + what + " (it needs " + needs +
         ", Debian " + (packages.find(' ') == std::string::npos ? "package "
                                                                 : "packages ") +
         packages + ", when morvane-value is built)";
}

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadData = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 70;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_ERRORS_H_
