// Copyright (c) libmorvaneapi developers.
//
// morvane-value: decodes and encodes KNX group value payloads from the
// command line. See usage.cc for the commands.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "errors.h"
#include "usage.h"

namespace morvane_value {
namespace {

int Run(const std::vector<std::string>& arguments) {
  const Invocation invocation = ParseArguments(arguments);
  switch (invocation.command) {
    case Command::kHelp:
      std::cout << kHelpText;
      return kExitOk;
    case Command::kVersion:
      std::cout << kVersionText << '\n';
      return kExitOk;
    case Command::kDecode:
      return RunDecode(invocation, std::cin, std::cout, std::cerr);
    case Command::kEncode:
      return RunEncode(invocation, std::cout);
    case Command::kList:
      return RunList(std::cout);
    case Command::kPdtSize:
      return RunPdtSize(invocation, std::cout);
  }
  return kExitUsage;
}

}  // namespace
}  // namespace morvane_value

int main(int argc, char** argv) {
  using namespace morvane_value;
  int status = kExitOk;
  try {
    status = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "morvane-value: " << e.what() << " (" << e.hint() << ")\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    // DataError, and anything the library or the runtime throws.
    std::cerr << "morvane-value: " << e.what() << '\n';
    return kExitBadData;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "morvane-value: cannot write to standard output\n";
    return kExitBadData;
  }
  return status;
}
