// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// SIGINT and SIGTERM as a readable descriptor, for the commands that wait
// on the bus: while a StopSignals lives, the two signals no longer end the
// process but make fd() readable, so a poll that waits for telegrams ends
// and the command finishes its output and exits normally.

#ifndef MORVANE_VALUE_CLI_STOP_SIGNALS_H_
#define MORVANE_VALUE_CLI_STOP_SIGNALS_H_

#include <signal.h>

namespace morvane_value {

class StopSignals {
 public:
  // Throws DataError when the signals cannot be redirected.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int fd() const { return _fd; }

 private:
  sigset_t _previous;
  int _fd;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_STOP_SIGNALS_H_
