// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The command table and the mapping of errors to exit statuses.

#include "cli/dispatch.h"

#include <exception>
#include <iterator>
#include <ostream>

#include "cli/arguments.h"
#include "commands/bus_commands.h"
#include "cli/stop_signals.h"
#include "cli/usage.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

constexpr CommandRow kCommands[] = {
    {"decode", RunDecode, true, false, false},
    {"encode", RunEncode, true, false, false},
    {"list", RunList, true, false, false},
    {"pdt-size", RunPdtSize, false, false, false},
    {"project", RunProject, true, true, false},
    {"log", RunLog, true, true, false},
    {"monitor", RunMonitor, true, true, true},
    {"write", RunWrite, false, true, true},
    {"read", RunRead, true, true, true},
};

int Dispatch(const Invocation& invocation, Streams& streams) {
  if (invocation.help) {
    streams.out << kHelpText;
    return kExitOk;
  }
  if (invocation.version) {
    streams.out << kVersionText << '\n';
    return kExitOk;
  }
  if (invocation.command.empty()) throw UsageError("no command given");
  for (const CommandRow& row : kCommands) {
    if (invocation.command != row.name) continue;
    if (invocation.json && !row.json) {
      throw UsageError(std::string("--json does not apply to ") + row.name);
    }
    if (!row.files && !(invocation.project.empty() && invocation.map.empty() &&
                        invocation.password_file.empty())) {
      throw UsageError(
          std::string("--project, --map and --password-file do not apply to ") +
          row.name);
    }
    if (!row.stoppable) return row.run(invocation, streams);
    const StopSignals stop;
    Streams stoppable = streams;
    stoppable.stop = stop.fd();
    return row.run(invocation, stoppable);
  }
  throw UsageError("unknown command " + QuoteForTerminal(invocation.command));
}

}  // namespace

const CommandRow* CommandsBegin() { return std::begin(kCommands); }
const CommandRow* CommandsEnd() { return std::end(kCommands); }

int ReportErrors(Streams& streams, const std::function<int()>& body) {
  int status = kExitOk;
  try {
    status = body();
    streams.out.flush();
  } catch (const UsageError& e) {
    streams.out.flush();
    streams.err << "morvane-value: " << e.what() << " (" << e.hint() << ")\n";
    return kExitUsage;
  } catch (const DataError& e) {
    streams.out.flush();
    streams.err << "morvane-value: " << e.what() << '\n';
    return kExitBadData;
  } catch (const std::exception& e) {
    streams.out.flush();
    streams.err << "morvane-value: internal error: "
                << EscapeForTerminal(e.what()) << '\n';
    return kExitInternal;
  }
  if (!streams.out) {
    streams.err << "morvane-value: cannot write to standard output\n";
    return kExitBadData;
  }
  return status;
}

int RunCommandLine(const std::vector<std::string>& arguments,
                   Streams& streams) {
  return ReportErrors(
      streams, [&] { return Dispatch(ParseArguments(arguments), streams); });
}

}  // namespace morvane_value
