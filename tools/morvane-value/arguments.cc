// Copyright (c) libmorvaneapi developers.

#include "arguments.h"

#include "errors.h"

namespace morvane_value {
namespace {

struct CommandName {
  const char* name;
  Command command;
};

// Help and version have no entry because they are reached only as options; the bare word "help" is
// an unknown command.
constexpr CommandName kCommands[] = {
    {"decode", Command::kDecode},
    {"encode", Command::kEncode},
    {"list", Command::kList},
    {"pdt-size", Command::kPdtSize},
};

void CheckOperands(const std::string& name, const Invocation& invocation) {
  const std::size_t n = invocation.operands.size();
  switch (invocation.command) {
    case Command::kDecode:
      if (n < 2)
        throw UsageError("decode needs a datapoint type and a payload");
      // A lone "-" passes because n is then 2; "decode T - 00" is refused.
      if (n > 2 && (invocation.operands[1] == "-")) {
        throw UsageError("'-' (payloads from standard input) stands alone");
      }
      break;
    case Command::kEncode:
      if (n < 2) throw UsageError("encode needs a datapoint type and a value");
      break;
    case Command::kList:
      if (n != 0) throw UsageError("list takes no operands");
      break;
    case Command::kPdtSize:
      if (n != 1) {
        throw UsageError("pdt-size needs one property datatype name or code");
      }
      break;
    // ParseArguments returns before this check for both; the cases keep the switch complete.
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  // This runs after the operand counts, so "list x --json" reports the operand first.
  if (invocation.json && invocation.command != Command::kDecode &&
      invocation.command != Command::kEncode) {
    throw UsageError("--json applies to decode and encode, not to " + name);
  }
}

}  // namespace

Invocation ParseArguments(const std::vector<std::string>& arguments) {
  Invocation invocation;
  bool help = false, version = false, options_done = false;
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    if (!options_done && argument == "--") {
      // Only the first "--" is dropped; a second one becomes an ordinary word.
      options_done = true;
    } else if (!options_done && argument == "--help") {
      help = true;
    } else if (!options_done && argument == "--version") {
      version = true;
    } else if (!options_done && argument == "--json") {
      invocation.json = true;
    } else if (!options_done && argument.size() > 2 &&
               argument.compare(0, 2, "--") == 0) {
      // Thrown inside the loop, so an unknown option is an error even next to --help.
      throw UsageError("unknown option '" + argument + "'");
    } else {
      words.push_back(argument);
    }
  }
  // Options may stand anywhere before "--", so this waits for the whole line. Help wins over
  // version, and both skip the command and operand checks.
  if (help) {
    invocation.command = Command::kHelp;
    return invocation;
  }
  if (version) {
    invocation.command = Command::kVersion;
    return invocation;
  }
  // Must come before words[0] is read.
  if (words.empty()) throw UsageError("no command given");
  bool known = false;
  for (const CommandName& c : kCommands) {
    if (words[0] == c.name) {
      invocation.command = c.command;
      known = true;
    }
  }
  if (!known) throw UsageError("unknown command '" + words[0] + "'");
  // With a command alone this range is empty, which is valid.
  invocation.operands.assign(words.begin() + 1, words.end());
  CheckOperands(words[0], invocation);
  return invocation;
}

}  // namespace morvane_value
