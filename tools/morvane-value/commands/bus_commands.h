// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The commands on a live bus through a link (telegrams/bus_link.h: knxd's
// client socket, a KNXnet/IP tunnel or KNXnet/IP routing): monitor, write
// and read. Like
// every command they are functions over streams (commands/commands.h).
// Each wait on the link (connecting, opening, sending, receiving) ends on
// Streams::stop (SIGINT,
// SIGTERM): monitor then ends with status 0, while read and write, which
// did not get to their end, report that they were stopped (a DataError).

#ifndef MORVANE_VALUE_COMMANDS_BUS_COMMANDS_H_
#define MORVANE_VALUE_COMMANDS_BUS_COMMANDS_H_

#include "commands/commands.h"

namespace morvane_value {

// monitor URL [--project FILE | --map FILE]: one line per group telegram,
// as `log` writes it, flushed whenever no further telegram is waiting.
// knxd closing the connection, or sending what is no group telegram, is a
// DataError after every line is out; so is a knxd that does not open the
// group socket within kKnxdConnectTimeoutMs (telegrams/knxd_link.h).
Outcome RunMonitor(const Invocation& invocation, Streams& streams);

// write URL ADDRESS [DPT] VALUE... [--project FILE | --map FILE]: one
// group write of the value as `encode` gives it, which knxd must take
// within kKnxdConnectTimeoutMs.
// write URL - [--project FILE | --map FILE]: one group write for each line
// of in (ADDRESS [DPT] VALUE, lines as commands/line_loop.h reads them),
// in order on one connection. A bad line is reported with its number and
// gives kSomeRecordsBad; a telegram the link does not take (each by
// kLinkConnectTimeoutMs) is a DataError naming its line. A stop while it
// waits for input ends it as the end of the input does; while lines are
// left, it is a DataError.
Outcome RunWrite(const Invocation& invocation, Streams& streams);

// read URL ADDRESS [DPT] [--timeout SECONDS] [--project FILE | --map FILE]:
// a group read; the first response to ADDRESS is printed as monitor
// prints it. No response in time is a DataError: the timeout counts from
// the start, connecting and opening included, and holds however many
// other telegrams arrive.
Outcome RunRead(const Invocation& invocation, Streams& streams);

// discover [--interface NAME] [--timeout SECONDS]: a search for KNXnet/IP
// servers, one line (or JSON object, or CSV row) per server that answered
// within the timeout (3 s by default), sorted by address. Answers that are
// no search response are counted on err; no server answering is a
// DataError.
Outcome RunDiscover(const Invocation& invocation, Streams& streams);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_COMMANDS_H_
