// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The commands of morvane-value, each a function over streams. A command
// checks its own operands (throwing UsageError), writes a result line to
// out only once it is complete, so a failing payload or value leaves out
// untouched, and returns its Outcome or throws DataError. Which exit
// status an outcome or an error gives is cli/'s business.

#ifndef MORVANE_VALUE_COMMANDS_COMMANDS_H_
#define MORVANE_VALUE_COMMANDS_COMMANDS_H_

#include <iosfwd>

#include "commands/invocation.h"

namespace morvane_value {

// How a command that did not throw ended.
enum class Outcome {
  kDone,
  // Some line or record of the input was bad and reported on err; the
  // others were done.
  kSomeRecordsBad,
};

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // A descriptor that becomes readable when a command waiting on the bus
  // should finish (SIGINT, SIGTERM); -1 for none.
  int stop = -1;
  // The descriptor in reads, for a command that reads it straight in large
  // blocks instead (log); -1 where in is no descriptor's (a test's).
  int in_fd = -1;
};

// decode DPT PAYLOAD, or decode DPT - over the lines of in: each bad line
// is reported on err with its number, the others are decoded, and the
// outcome is kSomeRecordsBad if any line was bad.
Outcome RunDecode(const Invocation& invocation, Streams& streams);

// encode DPT VALUE..., or encode DPT - with one value per line of in.
Outcome RunEncode(const Invocation& invocation, Streams& streams);

// list [--json]: every datapoint type with id, name, unit and size.
Outcome RunList(const Invocation& invocation, Streams& streams);

// pdt-size NAME|CODE.
Outcome RunPdtSize(const Invocation& invocation, Streams& streams);

// project FILE.knxproj | project --map FILE: the group addresses.
Outcome RunProject(const Invocation& invocation, Streams& streams);

// log [--project FILE | --map FILE] RECORDING|-: the decoded telegrams.
Outcome RunLog(const Invocation& invocation, Streams& streams);

// keyring FILE.knxkeys: the secured group addresses and the devices of an
// ETS keyring; keys with --show-keys only.
Outcome RunKeyring(const Invocation& invocation, Streams& streams);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_COMMANDS_H_
