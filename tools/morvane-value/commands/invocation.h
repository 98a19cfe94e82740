// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A command line as a command sees it: the options that were given and
// the words after the command's name. cli/ makes it from argv, accepting
// only the options of the command, so a field a command does not read is
// never set.

#ifndef MORVANE_VALUE_COMMANDS_INVOCATION_H_
#define MORVANE_VALUE_COMMANDS_INVOCATION_H_

#include <string>
#include <vector>

namespace morvane_value {

struct Invocation {
  // The words after the command, options taken out: DPT and payload or
  // values for decode and encode, NAME|CODE for pdt-size, knxd's URL first
  // for the bus commands.
  std::vector<std::string> operands;
  bool json = false;  // --json
  bool csv = false;   // --csv
  // --filter PATTERNS of log and monitor, as given; empty when not given.
  std::string filter;
  bool last = false;  // --last
  // --project FILE, --map FILE, --password-file FILE; empty when not given.
  std::string project;
  std::string map;
  std::string password_file;
  // --timeout SECONDS of read, as given; empty when not given.
  std::string timeout;
  // --keyring FILE of log, monitor and read, --keyring-password-file FILE
  // of those and keyring; empty when not given. --show-keys of keyring.
  std::string keyring;
  std::string keyring_password_file;
  bool show_keys = false;
  // --interface NAME of discover, monitor, write and read; empty when not
  // given.
  std::string interface_name;
  // --nat of monitor, write and read: tunnel endpoints of 0.0.0.0:0.
  bool nat = false;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_INVOCATION_H_
