// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// StopSignals with Linux's signalfd: the signals are blocked, so none is
// lost between two polls, and are read from the descriptor instead.

#include "cli/stop_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include "text/errors.h"

namespace morvane_value {

StopSignals::StopSignals() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &stop, &_previous) != 0) {
    throw DataError("cannot block SIGINT and SIGTERM");
  }
  _fd = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
  if (_fd == -1) {
    sigprocmask(SIG_SETMASK, &_previous, nullptr);
    throw DataError("cannot watch SIGINT and SIGTERM");
  }
}

StopSignals::~StopSignals() {
  // A signal that came is taken here, so unblocking does not deliver it.
  signalfd_siginfo taken;
  while (read(_fd, &taken, sizeof taken) == sizeof taken) {
  }
  close(_fd);
  sigprocmask(SIG_SETMASK, &_previous, nullptr);
}

}  // namespace morvane_value
