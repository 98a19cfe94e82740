// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The options, the command table and the mapping of outcomes and errors to
// exit statuses.

#include "cli/dispatch.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <ostream>

#include "cli/command_row.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/stop_signals.h"
#include "cli/usage.h"
#include "commands/bus_commands.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// --- the options --------------------------------------------------------
constexpr Option kJson =
    Flag("--json", &Invocation::json,
         "one JSON object per value (with \"line\" for lines of standard "
         "input), per datapoint type for list, per line for project, "
         "keyring, log, monitor and read, per server for discover");
// The member pointer ties an option to the Invocation field it fills. Whether a command accepts
// the option is decided by its row in kCommands, not here.
constexpr Option kCsv =
    Flag("--csv", &Invocation::csv,
         "CSV (RFC 4180) with a header row and the columns of text, plus "
         "the bytes for telegrams and values");
constexpr Option kFilter = WithValue(
    "--filter", "PATTERNS", "group address patterns", &Invocation::filter,
    "only telegrams to these group addresses, written in the style of the "
    "project or map: a comma-separated list, each part a number, * or a "
    "range A-B (1/2/*,1/4/5-6)");
// Shared by log and monitor, so the one help text has to cover both the end of a recording and the
// end by signal.
constexpr Option kLast =
    Flag("--last", &Invocation::last,
         "at the end (for monitor on SIGINT or SIGTERM), one record per "
         "group address instead of each telegram: its last telegram and, in "
         "a last column, how many there were, sorted by address");
constexpr Option kProject =
    WithValue("--project", "FILE", "a file name", &Invocation::project,
              "an ETS project export (.knxproj)");
// Besides the commands that look up types with it, project accepts this option, as the second form
// of its synopsis shows.
constexpr Option kMap = WithValue(
    "--map", "FILE", "a file name", &Invocation::map,
    "a CSV of address,dpt[,name], or the group address CSV export of ETS");
constexpr Option kPasswordFile = WithValue(
    "--password-file", "FILE", "a file name", &Invocation::password_file,
    "the password of a protected project, on the first line of FILE; else "
    "the environment variable MORVANE_PROJECT_PASSWORD");
// The 3 in the text is only what --help prints; changing it here does not change how long read or
// discover waits.
constexpr Option kTimeout = WithValue(
    "--timeout", "SECONDS", "one value in seconds", &Invocation::timeout,
    "how long read waits for the response, discover for the "
    "answers (3)");
constexpr Option kKeyring = WithValue(
    "--keyring", "FILE", "a file name", &Invocation::keyring,
    "an ETS keyring export (.knxkeys) with the keys of KNX Data Secure: "
    "secured group telegrams are opened with them and marked secure");
// The keyring command accepts this without --keyring, because it takes the keyring file as an
// operand.
constexpr Option kKeyringPasswordFile = WithValue(
    "--keyring-password-file", "FILE", "a file name",
    &Invocation::keyring_password_file,
    "the password of the keyring, on the first line of FILE; else the "
    "environment variable MORVANE_KEYRING_PASSWORD");
// Only the keyring row lists this option, so giving it to another command produces the "applies to
// keyring only" wording of NotApplying.
constexpr Option kShowKeys = Flag("--show-keys", &Invocation::show_keys,
                                  "print the keys of the keyring too, in hex");
// Listed by the commands that take a URL and by discover, which takes none; the help text
// therefore describes both uses.
constexpr Option kInterface = WithValue(
    "--interface", "NAME", "a network interface's name",
    &Invocation::interface_name,
    "the network interface (eth0) to join the multicast group of a routing: "
    "URL on and send from, or that discover sends its search through; else "
    "the one the routing table takes for the group");
constexpr Option kNat =
    Flag("--nat", &Invocation::nat,
         "for a tunnel behind NAT: name 0.0.0.0:0 as the tunnel's endpoints, "
         "so that the server answers where the datagrams come from");

// Every option of every command, in the order --help lists them.
constexpr std::initializer_list<const Option*> kOptions = {
    &kJson,     &kCsv,          &kFilter,  &kLast,     &kProject,
    &kMap,      &kPasswordFile, &kTimeout, &kKeyring,  &kKeyringPasswordFile,
    &kShowKeys, &kInterface,    &kNat,     &kInterface};

// --- the commands -------------------------------------------------------
constexpr UsageNote kLinesNote = {
    "-",
    "one payload or value per line of standard input; empty lines and "
    "lines starting with # are skipped, a bad line is reported with its "
    "number and the others still done"};
// Has no term, so it reads as a continuation of the paragraph before it. The rows that share it
// (monitor, write, read) stand next to each other in kCommands; discover has no URL and goes
// without it.
constexpr UsageNote kBusNote = {
    "",
    "URL is knxd's (local:/run/knx or ip:HOST[:PORT]) or a KNXnet/IP "
    "server's for a tunnel (tunnel:HOST[:PORT], UDP port 3671 by default) "
    "or the multicast group of KNXnet/IP routing (routing:[GROUP[:PORT]], "
    "224.0.23.12:3671 by default). "
    "DPT may be left out where --project or --map names ADDRESS's type"};

// In the order --help lists them.
const CommandRow kCommands[] = {
    {"decode",
     RunDecode,
     {"DPT PAYLOAD", "DPT -"},
     "print the value of PAYLOAD, hex bytes with or without spaces, colons "
     "or 0x per byte (0C1A, \"0c 1a\", 0x0C:0x1A)",
     {&kJson, &kCsv},
     &kLinesNote,
     false},
    {"encode",
     RunEncode,
     {"DPT VALUE...", "DPT -"},
     "print the payload of VALUE as hex bytes (0C 1A); the words of VALUE "
     "are joined with single spaces",
     {&kJson},
     &kLinesNote,
     false},
    {"list",
     RunList,
     {""},
     "print every datapoint type with id, name, unit and size",
     {&kJson},
     nullptr,
     false},
    {"pdt-size",
     RunPdtSize,
     {"NAME|CODE"},
     "print the size in bytes of a property datatype, by name "
     "(PDT_DATE_TIME) or code (15, 0x0F)",
     {},
     nullptr,
     false},
    {"project",
     RunProject,
     {"FILE.knxproj | project --map FILE"},
     "print the group addresses of an ETS 4, 5 or 6 project export: "
     "address in the project's style, datapoint type (- for none) and name",
     {&kJson, &kCsv, &kMap, &kPasswordFile},
     nullptr,
     false},
    {"keyring",
     RunKeyring,
     {"[--keyring-password-file FILE] FILE.knxkeys"},
     "print what an ETS keyring export holds: the secured group addresses "
     "with the devices that send to them, the devices with their sequence "
     "numbers; keys only with --show-keys",
     {&kJson, &kShowKeys, &kKeyringPasswordFile},
     nullptr,
     false},
    {"log",
     RunLog,
     {"[--project FILE | --map FILE] [--keyring FILE] [--filter PATTERNS] "
      "RECORDING"},
     "decode every telegram of a recording (- for standard input): an ETS "
     "group or bus monitor export (XML), knxd's bus monitor text (knxtool "
     "vbusmonitor1), or lines of cEMI or TP1 frame hex; types and names "
     "from --project or --map",
     {&kJson, &kCsv, &kFilter, &kLast, &kProject, &kMap, &kPasswordFile,
      &kKeyring, &kKeyringPasswordFile},
     nullptr,
     false},
    {"monitor",
     RunMonitor,
     {"URL [--project FILE | --map FILE] [--keyring FILE] [--filter PATTERNS]"},
     "print every group telegram on the bus as it arrives, as log does, "
     "until SIGINT or SIGTERM (exit status 0)",
     {&kJson, &kCsv, &kFilter, &kLast, &kProject, &kMap, &kPasswordFile,
      &kKeyring, &kKeyringPasswordFile, &kNat, &kInterface},
     &kBusNote,
     true},
    {"write",
     RunWrite,
     {"URL ADDRESS [DPT] VALUE... [--project FILE | --map FILE]",
      "URL - [--project FILE | --map FILE]"},
     "send a group value write of VALUE to ADDRESS (1/2/3, 1/515 or 2563) "
     "with the payload encode gives; with -, one for each line of standard "
     "input (ADDRESS [DPT] VALUE; lines as for decode -), in order on one "
     "connection",
     {&kProject, &kMap, &kPasswordFile, &kNat, &kInterface},
     &kBusNote,
     true},
    {"read",
     RunRead,
     {"URL ADDRESS [DPT] [--timeout SECONDS] [--project FILE | --map FILE] "
      "[--keyring FILE]"},
     "send a group value read to ADDRESS and print the first response as "
     "monitor does",
     {&kJson, &kCsv, &kProject, &kMap, &kPasswordFile, &kTimeout, &kKeyring,
      &kKeyringPasswordFile, &kNat, &kInterface},
     &kBusNote,
     true},
    {"discover",
     RunDiscover,
     {"[--interface NAME] [--timeout SECONDS]"},
     "search the network for KNXnet/IP servers (IP interfaces and routers, "
     "knxd with -D) and print each that answers within the timeout: name, "
     "address and port, individual address, medium, services and MAC "
     "address; no answer is an error",
     {&kJson, &kCsv, &kInterface, &kTimeout},
     nullptr,
     true},
};

// Holds pointers into kCommands and a view of the kOptions array, not copies; both have static
// storage, so they stay valid for the whole run. The help texts are made from this table, while
// FindCommand and NotApplying walk kCommands directly.
constexpr CommandTable kTable = {std::begin(kCommands), std::end(kCommands),
                                 kOptions};

// Compares addresses, not names: an option is accepted only if the row lists the very same
// constant. Each option must therefore stay a single object, and a second Option with an equal
// name would be refused.
bool Accepts(const CommandRow& row, const Option* option) {
  return std::find(row.options.begin(), row.options.end(), option) !=
         row.options.end();
}

// "--show-keys applies to keyring only", "--json does not apply to write".
UsageError NotApplying(const Option* option, const CommandRow& row) {
  // Counts the commands that accept the option to choose the wording. For --show-keys the count is
  // 1 and only points at keyring; --json is accepted by several rows, so the message names the
  // refusing command instead. only is read just when the count is 1, so it cannot be null there.
  const CommandRow* only = nullptr;
  int accepting = 0;
  for (const CommandRow& other : kCommands) {
    if (!Accepts(other, option)) continue;
    only = &other;
    ++accepting;
  }
  const std::string name = option->name;
  return UsageError(
      accepting == 1 ? name + " applies to " + only->name + " only"
                     : name + " does not apply to " + row.name,
      std::string("morvane-value ") + row.name + " --help shows its usage");
}

// The match is exact and case-sensitive. Null means no such command, which Dispatch reports unless
// help or the version was asked for.
const CommandRow* FindCommand(const std::string& name) {
  for (const CommandRow& row : kCommands) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// The switch has no default, so a compiler can warn when a new Outcome is not handled. A value
// that matches no case falls through to the internal-error status.
int StatusOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDone:
      return kExitOk;
    case Outcome::kSomeRecordsBad:
      return kExitBadData;
  }
  return kExitInternal;
}

// Takes a command line from words to exit status: split, answer --help or --version, find the row,
// refuse options it does not list, fill the Invocation, run. Errors leave as exceptions, which
// ReportErrors turns into a message and a status, so this must be called inside it.
int Dispatch(const std::vector<std::string>& arguments, Streams& streams) {
  const SplitLine line = SplitArguments(arguments, kOptions);
  const CommandRow* row =
      line.words.empty() ? nullptr : FindCommand(line.words.front());
  // Comes before the checks of the command, so help works with no command or an unknown one; row
  // is null in both cases and the general help is printed. With a known command, its own help is
  // printed.
  if (line.help) {
    streams.out << (row != nullptr ? CommandHelpText(kTable, *row)
                                   : HelpText(kTable));
    return kExitOk;
  }
  // When both --help and --version are given, help has already returned and no version is printed.
  if (line.version) {
    streams.out << kVersionText << '\n';
    return kExitOk;
  }
  // Tested before row, since row is null here as well and the next message reads words[0].
  if (line.words.empty()) throw UsageError("no command given");
  if (row == nullptr) {
    throw UsageError("unknown command " + QuoteForTerminal(line.words[0]));
  }
  // Done before any option is applied or the command starts, so a command never runs with an
  // option its row does not list. The first option that does not apply is the one reported.
  for (const GivenOption& given : line.options) {
    if (!Accepts(*row, given.option)) throw NotApplying(given.option, *row);
  }
  Invocation invocation;
  // The first word is the command itself. The check for empty words above makes begin() + 1 valid.
  invocation.operands.assign(line.words.begin() + 1, line.words.end());
  ApplyOptions(line.options, &invocation);
  // Commands that do not wait on the bus run with the caller's streams as they are, and no
  // StopSignals is created for them.
  if (!row->stoppable) return StatusOf(row->run(invocation, streams));
  // Must live until run returns, because the command waits on its descriptor. As a local it is
  // destroyed only after the return expression below has been evaluated.
  const StopSignals stop;
  // A copy, so that the descriptor is set for this run only: the caller's Streams keeps its own
  // stop and never holds one that outlives the StopSignals object.
  Streams stoppable = streams;
  stoppable.stop = stop.fd();
  return StatusOf(row->run(invocation, stoppable));
}

}  // namespace

// Runs body and turns what it throws into a message and an exit status. The handler for
// std::exception stands last because handlers are tried in order, and it would otherwise take
// every type derived from it. Something thrown that is not a std::exception and has no handler
// here passes through to the caller.
int ReportErrors(Streams& streams, const std::function<int()>& body) {
  int status = kExitOk;
  try {
    status = body();
    // Flushing here pushes out buffered output, so that a failed write shows in the stream's state
    // before it is tested below.
    streams.out.flush();
  } catch (const UsageError& e) {
    // Results already printed go out before the message, which keeps the two in order when both
    // streams end at the same terminal. The other handlers do the same.
    streams.out.flush();
    streams.err << "morvane-value: " << e.what() << " (" << e.hint() << ")\n";
    return kExitUsage;
  } catch (const DataError& e) {
    streams.out.flush();
    streams.err << "morvane-value: " << e.what() << '\n';
    return kExitBadData;
  } catch (const std::exception& e) {
    // The text of an arbitrary exception can hold any bytes, so it is escaped before it reaches
    // the terminal.
    streams.out.flush();
    streams.err << "morvane-value: internal error: "
                << EscapeForTerminal(e.what()) << '\n';
    return kExitInternal;
  }
  // Reached only when body returned normally. A failed write, for example to a full disk, replaces
  // even a successful status, so a script does not take truncated output for a complete result.
  if (!streams.out) {
    streams.err << "morvane-value: cannot write to standard output\n";
    return kExitBadData;
  }
  return status;
}

// Wraps all of Dispatch, so errors in the command line and errors from the command itself are
// reported the same way. The lambda captures by reference, which is sound because ReportErrors
// calls it before returning.
int RunCommandLine(const std::vector<std::string>& arguments,
                   Streams& streams) {
  return ReportErrors(streams, [&] { return Dispatch(arguments, streams); });
}

}  // namespace morvane_value
