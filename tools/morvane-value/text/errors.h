// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The failures the tool reports. The convention: below cli/, a failure is
// one of these exceptions, never an exit status. A UsageError means the
// command line itself is wrong (an unknown type, a missing operand); a
// DataError means a payload, a value, a file or the bus the user named
// cannot be read, decoded or encoded. Anything else reaching cli/, a
// GroupValueException above all, is a fault of the tool itself. Each
// carries one line of text for standard error. A command that goes on
// past bad records reports each itself and says so in its Outcome
// (commands/commands.h). cli/ alone turns errors and outcomes into exit
// statuses (cli/exit_status.h).

#ifndef MORVANE_VALUE_TEXT_ERRORS_H_
#define MORVANE_VALUE_TEXT_ERRORS_H_

#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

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
  return "this build has no " + what + " (it needs " + needs + ", Debian " +
         (packages.find(' ') == std::string::npos ? "package " : "packages ") +
         packages + ", when morvane-value is built)";
}

// ": " and the system's words for why a file could not be opened or read
// (errno_value: errno right after the failure), as in "cannot open the map
// m.csv: No such file or directory"; "" when errno_value says nothing.
inline std::string SystemCause(int errno_value) {
  if (errno_value == 0) return "";
  return std::string(": ") + std::strerror(errno_value);
}

// What a read that failed (the failure a file buffer throws) says of what
// label names: "DIR is a directory", or "cannot read LABEL: the cause";
// without a label, "is a directory" or "cannot read on: the cause".
inline std::string ReadFailure(const std::string& label,
                               const std::system_error& failure) {
  if (failure.code() == std::errc::is_a_directory) {
    return label.empty() ? "is a directory" : label + " is a directory";
  }
  return (label.empty() ? std::string("cannot read on")
                        : "cannot read " + label) +
         ": " + failure.code().message();
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_ERRORS_H_
