// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// NameLookup: getaddrinfo in a detached thread, its end signalled on an
// eventfd.

#include "telegrams/name_lookup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "text/errors.h"
#include "text/numbers.h"

namespace morvane_value {

// Checks port texts and runs host lookups off the caller's thread. The constructor starts a thread
// that fills a shared State, and the eventfd in it wakes a caller's poll. The last owner to let
// go, lookup or thread, frees the list and the descriptor.
bool IsPortNumber(std::string_view text) {
  unsigned long long value = 0;
  return text.size() <= 5 &&
         ParseUnsigned(text, 65535, &value) == NumberStatus::kOk && value >= 1;
}

NameLookup::State::~State() {
  if (result != nullptr) freeaddrinfo(result);
  if (done != -1) close(done);
}

NameLookup::NameLookup(const std::string& host, const std::string& port,
                       int socktype, int family)
    : _state(std::make_shared<State>()) {
  _state->done = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (_state->done == -1) {
    throw DataError(std::string("cannot look up a host name: ") +
                    std::strerror(errno));
  }
  // Captures copies, since the thread may outlive the NameLookup and the caller's strings.
  std::thread([state = _state, host, port, socktype, family] {
    addrinfo hints = {};
    hints.ai_family = family;
    hints.ai_socktype = socktype;
    hints.ai_flags = AI_NUMERICSERV;
    state->status =
        getaddrinfo(host.c_str(), port.c_str(), &hints, &state->result);
    // The release store follows the writes to status and result, so a reader that sees finished
    // sees them too. The eventfd is written last, so a woken poll finds finished set.
    state->finished.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written =
        write(state->done, &one, sizeof one);
  }).detach();
}

}  // namespace morvane_value
