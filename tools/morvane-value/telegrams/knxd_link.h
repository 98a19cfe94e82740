// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The connection of morvane-value to knxd: a group socket on the daemon
// that delivers every group telegram on the bus as its source, destination
// and APDU bytes, and sends group APDUs. Built only with knxd's client
// library (commands/bus_commands_none.cc stands in for the commands
// otherwise).

#ifndef MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_
#define MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvane_value {

// One group telegram as knxd hands it over. bytes is the APDU: the TPCI
// and APCI bytes, then the data bytes.
struct GroupApdu {
  std::uint16_t source = 0;
  std::uint16_t destination = 0;
  std::vector<unsigned char> bytes;
};

class KnxdLink {
 public:
  // What Receive ended with.
  enum class Event { kTelegram, kStopped, kTimedOut, kClosed };

  // Connects to knxd at url ("local:/run/knx", "ip:HOST[:PORT]") and opens
  // a group socket. Throws DataError naming url when that fails.
  explicit KnxdLink(const std::string& url);
  ~KnxdLink();
  KnxdLink(const KnxdLink&) = delete;
  KnxdLink& operator=(const KnxdLink&) = delete;

  // Waits for the next group telegram and stores it in apdu (kTelegram),
  // until stop_fd becomes readable (kStopped), timeout_ms milliseconds pass
  // (kTimedOut; a negative timeout waits without end) or knxd closes the
  // connection (kClosed).
  Event Receive(GroupApdu& apdu, int stop_fd, int timeout_ms);

  // True when a whole telegram has arrived that Receive returns at once.
  bool HasPending();

  // Sends a group APDU (TPCI/APCI bytes, then data) to destination. Throws
  // DataError when knxd does not take it.
  void Send(std::uint16_t destination, const std::vector<unsigned char>& apdu);

  const std::string& url() const { return _url; }

 private:
  class Connection;
  std::string _url;
  std::unique_ptr<Connection> _connection;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_
