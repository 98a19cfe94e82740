// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the operands of the bus commands.

#include "commands/bus_operands.h"

#include <cmath>
#include <string_view>

#include "errors.h"
#include "text/escape.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

// The longest wait read accepts: a day, well inside poll's int range.
constexpr double kMaxTimeoutSeconds = 86400;

void TakeValue(const std::vector<std::string>& operands, std::size_t& i,
               std::string& value) {
  const std::string& option = operands[i];
  if (i + 1 >= operands.size()) {
    throw UsageError(option + " needs a value");
  }
  if (!value.empty()) throw UsageError(option + " is given twice");
  value = operands[++i];
  if (value.empty()) throw UsageError(option + " needs a value");
}

int TimeoutMilliseconds(const std::string& text) {
  double seconds = 0;
  if (ParseDouble(text, &seconds) != NumberStatus::kOk || !(seconds > 0) ||
      seconds > kMaxTimeoutSeconds) {
    throw UsageError("--timeout takes seconds, more than 0 and at most 86400, "
                     "not " + QuoteForTerminal(text));
  }
  return static_cast<int>(std::ceil(seconds * 1000));
}

}  // namespace

BusOperands ParseBusOperands(const std::vector<std::string>& operands,
                             const char* command, bool with_timeout) {
  BusOperands parsed;
  std::string timeout;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& word = operands[i];
    if (word == "--project") {
      TakeValue(operands, i, parsed.project);
    } else if (word == "--map") {
      TakeValue(operands, i, parsed.map);
    } else if (word == "--timeout" && with_timeout) {
      TakeValue(operands, i, timeout);
    } else if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      throw UsageError(std::string(command) + " takes no option " +
                       QuoteForTerminal(word));
    } else if (parsed.url.empty() && parsed.words.empty()) {
      parsed.url = word;
    } else {
      parsed.words.push_back(word);
    }
  }
  if (parsed.url.empty()) {
    throw UsageError(std::string(command) +
                     " needs knxd's URL (local:/run/knxd, ip:HOST[:PORT])");
  }
  if (!parsed.project.empty() && !parsed.map.empty()) {
    throw UsageError("give --project or --map, not both");
  }
  if (!timeout.empty()) parsed.timeout_ms = TimeoutMilliseconds(timeout);
  return parsed;
}

std::uint16_t ParseGroupAddressOperand(const std::string& text) {
  long long part[3] = {0, 0, 0};
  std::size_t count = 0;
  std::string_view rest = text;
  bool good = !text.empty();
  while (good) {
    const std::size_t slash = rest.find('/');
    const std::string_view digits = rest.substr(0, slash);
    good = count < 3 && !digits.empty() && digits[0] != '+' &&
           digits[0] != '-' &&
           ParseInteger(digits, &part[count]) == NumberStatus::kOk;
    ++count;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  const long long limits[3][3] = {{65535, 0, 0}, {31, 2047, 0}, {31, 7, 255}};
  for (std::size_t i = 0; good && i < count; ++i) {
    good = part[i] <= limits[count - 1][i];
  }
  if (!good) {
    throw UsageError("not a group address: " + QuoteForTerminal(text),
                     "write it as 1/2/3, 1/515 or 2563");
  }
  switch (count) {
    case 1:
      return static_cast<std::uint16_t>(part[0]);
    case 2:
      return static_cast<std::uint16_t>(part[0] << 11 | part[1]);
    default:
      return static_cast<std::uint16_t>(part[0] << 11 | part[1] << 8 |
                                        part[2]);
  }
}

}  // namespace morvane_value
