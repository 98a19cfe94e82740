// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The network interface a command is told to use (--interface NAME): its
// index and IPv4 address, looked up in one place with one message for a
// name that is not there.

#ifndef MORVANE_VALUE_TELEGRAMS_NETWORK_INTERFACE_H_
#define MORVANE_VALUE_TELEGRAMS_NETWORK_INTERFACE_H_

#include <netinet/in.h>

#include <string>

namespace morvane_value {

// The index of the interface called name. Throws DataError "there is no
// network interface 'NAME' PURPOSE" (the name escaped) when there is none;
// purpose says what it was wanted for ("to join KNXnet/IP routing on ...").
unsigned NetworkInterfaceIndex(const std::string& name,
                               const std::string& purpose);

// The first IPv4 address of the interface called name. Throws DataError as
// NetworkInterfaceIndex does, and when the interface has no IPv4 address
// or the addresses cannot be listed.
in_addr NetworkInterfaceAddress(const std::string& name,
                                const std::string& purpose);

// Makes socket fd, bound to address, send its multicast datagrams through
// the interface that has address (IP_MULTICAST_IF). Where the system
// refuses the option as unknown (qemu-arm's translation of system calls),
// the bound address alone chooses the interface, as Linux does for
// multicast from a socket bound to an interface's address. Returns false
// with errno set when the option is refused otherwise.
bool SendMulticastThrough(int fd, in_addr address);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_NETWORK_INTERFACE_H_
