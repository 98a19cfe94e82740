// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KnxdLink over knxd's client library (libeibclient): one connection in
// group socket mode. Waiting uses poll on the connection's descriptor and
// the caller's stop descriptor, so a signal ends a wait at once.

#include "telegrams/knxd_link.h"

#include <eibclient.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

class KnxdLink::Connection {
 public:
  explicit Connection(EIBConnection* handle) : handle(handle) {}
  ~Connection() { EIBClose(handle); }
  EIBConnection* const handle;
};

namespace {

// The largest APDU of an extended frame is 254 bytes plus its TPCI.
constexpr int kMaxApdu = 256;

// Writing to a connection the peer has closed raises SIGPIPE, which would
// end the process before libeibclient returns its error. While one of
// these lives, SIGPIPE is blocked, and one raised meanwhile is taken.
class QuietPipe {
 public:
  QuietPipe() {
    sigemptyset(&_pipe);
    sigaddset(&_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &_pipe, &_previous);
  }
  ~QuietPipe() {
    const timespec now = {0, 0};
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1)
      sigtimedwait(&_pipe, nullptr, &now);
    pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
  }
  QuietPipe(const QuietPipe&) = delete;
  QuietPipe& operator=(const QuietPipe&) = delete;

 private:
  sigset_t _pipe;
  sigset_t _previous;
};

std::string SystemReason() {
  return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

}  // namespace

KnxdLink::KnxdLink(const std::string& url) : _url(url) {
  // libeibclient would write its own message for another form.
  if (url.compare(0, 6, "local:") != 0 && url.compare(0, 3, "ip:") != 0) {
    throw DataError("not a knxd URL: " + QuoteForTerminal(url) +
                    " (local:/run/knx or ip:HOST[:PORT])");
  }
  const QuietPipe quiet;
  errno = 0;
  EIBConnection* handle = EIBSocketURL(url.c_str());
  if (handle == nullptr) {
    throw DataError("cannot connect to knxd at " + EscapeForTerminal(url) +
                    SystemReason());
  }
  _connection = std::make_unique<Connection>(handle);
  errno = 0;
  if (EIBOpen_GroupSocket(handle, 0) == -1) {
    throw DataError("knxd at " + EscapeForTerminal(url) +
                    " did not open a group socket" + SystemReason());
  }
}

KnxdLink::~KnxdLink() = default;

bool KnxdLink::HasPending() {
  return EIB_Poll_Complete(_connection->handle) == 1;
}

KnxdLink::Event KnxdLink::Receive(GroupApdu& apdu, int stop_fd,
                                  int timeout_ms) {
  EIBConnection* const handle = _connection->handle;
  for (;;) {
    const int complete = EIB_Poll_Complete(handle);
    if (complete == -1) return Event::kClosed;
    if (complete == 1) {
      unsigned char buffer[kMaxApdu];
      eibaddr_t source = 0;
      eibaddr_t destination = 0;
      const int length =
          EIBGetGroup_Src(handle, kMaxApdu, buffer, &source, &destination);
      if (length < 0) return Event::kClosed;
      apdu.source = source;
      apdu.destination = destination;
      apdu.bytes.assign(buffer, buffer + length);
      return Event::kTelegram;
    }
    pollfd fds[2] = {{EIB_Poll_FD(handle), POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int ready = poll(fds, stop_fd >= 0 ? 2 : 1, timeout_ms);
    if (ready == -1 && errno != EINTR) return Event::kClosed;
    if (fds[1].revents != 0) return Event::kStopped;
    if (ready == 0) return Event::kTimedOut;
  }
}

void KnxdLink::Send(std::uint16_t destination,
                    const std::vector<unsigned char>& apdu) {
  const QuietPipe quiet;
  errno = 0;
  if (EIBSendGroup(_connection->handle, destination,
                   static_cast<int>(apdu.size()), apdu.data()) == -1) {
    throw DataError("knxd at " + EscapeForTerminal(_url) +
                    " did not take the telegram" + SystemReason());
  }
}

}  // namespace morvane_value
