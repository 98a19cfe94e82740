// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A host name looked up in a thread of its own, so that a link's wait for
// it ends on the stop descriptor and the deadline like every other wait
// (poll fd() for POLLIN). A lookup given up on goes on alone, into the
// state it shares, and frees it when done.

#ifndef MORVANE_VALUE_TELEGRAMS_NAME_LOOKUP_H_
#define MORVANE_VALUE_TELEGRAMS_NAME_LOOKUP_H_

#include <netdb.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace morvane_value {

// Whether text is a port number, 1 to 65535, in decimal digits.
bool IsPortNumber(std::string_view text);

class NameLookup {
 public:
  // Starts getaddrinfo for host and the numeric port, for sockets of
  // socktype (SOCK_STREAM, SOCK_DGRAM) of family (AF_UNSPEC, AF_INET).
  // Throws DataError when no thread can be started.
  NameLookup(const std::string& host, const std::string& port, int socktype,
             int family = AF_UNSPEC);

  int fd() const { return _state->done; }
  bool finished() const {
    return _state->finished.load(std::memory_order_acquire);
  }
  // Once finished: getaddrinfo's status and its list.
  int status() const { return _state->status; }
  const addrinfo* result() const { return _state->result; }

 private:
  struct State {
    ~State();
    int done = -1;
    std::atomic<bool> finished{false};
    int status = 0;
    addrinfo* result = nullptr;
  };
  std::shared_ptr<State> _state;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_NAME_LOOKUP_H_
