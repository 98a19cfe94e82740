// Copyright (c) libmorvaneapi developers.
//
// The command line: a command, its operands and the options --json,
// --help and --version. Only those exact words are options; "-" and
// negative numbers ("-21") are operands, and "--" makes every later word
// an operand.

#ifndef MORVANE_VALUE_ARGUMENTS_H_
#define MORVANE_VALUE_ARGUMENTS_H_

#include <string>
#include <vector>

namespace morvane_value {

enum class Command { kHelp, kVersion, kDecode, kEncode, kList, kPdtSize };

struct Invocation {
  Command command = Command::kHelp;
  bool json = false;
  // The words after the command: DPT and payload or values for decode and
  // encode, NAME|CODE for pdt-size.
  std::vector<std::string> operands;
};

// Throws UsageError for an unknown command or option or a wrong number of
// operands.
Invocation ParseArguments(const std::vector<std::string>& arguments);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_ARGUMENTS_H_
