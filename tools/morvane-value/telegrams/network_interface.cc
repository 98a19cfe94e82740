// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "telegrams/network_interface.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

// Turns an interface name into its index or IPv4 address and selects the interface for outgoing
// multicast. A name of IF_NAMESIZE characters or more cannot exist, as that size includes the
// terminator, and is reported as missing without a system call.
unsigned NetworkInterfaceIndex(const std::string& name,
                               const std::string& purpose) {
  const unsigned index =
      name.size() < IF_NAMESIZE ? if_nametoindex(name.c_str()) : 0;
  if (index == 0) {
    throw DataError("there is no network interface " + QuoteForTerminal(name) +
                    " " + purpose);
  }
  return index;
}

in_addr NetworkInterfaceAddress(const std::string& name,
                                const std::string& purpose) {
  // Called only for its exception, so that an unknown name is told apart from an interface without
  // an IPv4 address.
  NetworkInterfaceIndex(name, purpose);
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    throw DataError(std::string("cannot list the addresses of the network "
                                "interfaces: ") +
                    std::strerror(errno));
  }
  in_addr found = {};
  bool has = false;
  for (const ifaddrs* a = list; a != nullptr && !has; a = a->ifa_next) {
    // Entries may carry no address at all, so the null test has to come first.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET ||
        name != a->ifa_name) {
      continue;
    }
    found = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
    has = true;
  }
  // found is a copy, so the list can be freed before the throw below.
  freeifaddrs(list);
  if (!has) {
    throw DataError("the network interface " + QuoteForTerminal(name) +
                    " has no IPv4 address " + purpose);
  }
  return found;
}

bool SendMulticastThrough(int fd, in_addr address) {
  return setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &address,
                    sizeof address) == 0 ||
         errno == ENOPROTOOPT;
}

}  // namespace morvane_value
