// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// monitor, write and read in a build without knxd's development files
// (Debian package knxd-dev): each explains that.

#include "commands/bus_commands.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

[[noreturn]] void NoKnxd(const char* command) {
  throw DataError(std::string(command) + ": " +
                  LeftOutMessage("knxd support",
                                 "knxd's development files",
                                 "knxd-dev"));
}

}  // namespace

Outcome RunMonitor(const Invocation&, Streams&) { NoKnxd("monitor"); }
Outcome RunWrite(const Invocation&, Streams&) { NoKnxd("write"); }
Outcome RunRead(const Invocation&, Streams&) { NoKnxd("read"); }

}  // namespace morvane_value
