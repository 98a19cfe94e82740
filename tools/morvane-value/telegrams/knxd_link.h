// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The connection of morvane-value to knxd: a group socket on the daemon
// that delivers every group telegram on the bus as its source, destination
// and APDU bytes, and sends group APDUs. knxd_link.cc speaks knxd's client
// protocol on the socket itself, so that every wait (connecting, opening,
// receiving, sending) ends on the caller's stop descriptor or deadline,
// whatever knxd sends or fails to send. Built only with knxd's headers
// (commands/bus_commands_none.cc stands in for the commands otherwise).

#ifndef MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_
#define MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "telegrams/bus_link.h"

namespace morvane_value {

// The longest APDU a group telegram carries: the TPCI and the 254 bytes
// an extended frame holds at most. knxd itself passes on no longer one.
inline constexpr std::size_t kKnxdMaxApdu = 255;

// The longest packet knxd's group socket sends, as its length field counts
// it: message type, source, destination and an APDU of kKnxdMaxApdu. A
// longer one announced is refused at once, before its bytes are awaited.
inline constexpr std::size_t kKnxdMaxPacket = 2 + 2 + 2 + kKnxdMaxApdu;

// How many bytes of telegrams KnxdLink::Queue keeps before it sends them.
inline constexpr std::size_t kKnxdQueueBytes = 32 * 1024;

// The names knxd's link had before the link interface.
using KnxdDeadline = LinkDeadline;
inline constexpr int kKnxdConnectTimeoutMs = kLinkConnectTimeoutMs;

class KnxdLink : public BusLink {
 public:
  // Takes knxd's URL ("local:/run/knx", "ip:HOST[:PORT]") and the
  // descriptor that ends every wait when it becomes readable (-1 for
  // none). Throws DataError for a URL of another form. Connects to
  // nothing yet.
  KnxdLink(const std::string& url, int stop_fd);
  ~KnxdLink() override;
  KnxdLink(const KnxdLink&) = delete;
  KnxdLink& operator=(const KnxdLink&) = delete;

  // Connects and opens a group socket by deadline: true once it is open,
  // false when the stop descriptor became readable first. Throws
  // DataError naming the URL when knxd cannot be reached, takes no
  // connection or gives no answer to the open request by the deadline,
  // closes the connection or answers the request otherwise.
  bool Open(Direction direction, const KnxdDeadline& deadline) override;

  // Waits for the next group telegram and stores it in apdu (kTelegram),
  // until the stop descriptor becomes readable (kStopped), the deadline
  // passes (kTimedOut, checked before each telegram too, so a flood of
  // telegrams does not hold it off) or the connection ends (kEnded, with
  // the reason in ending()). REQUIRES: Open returned true.
  Event Receive(GroupApdu* apdu, const KnxdDeadline& deadline) override;

  // True when a whole telegram (or a packet that ends the connection) is
  // in the buffer, which Receive then returns without a system call. Makes
  // none itself: a read takes as much as has arrived, and Receive reads
  // again only once no whole packet is left, after a poll on the socket and
  // the stop descriptor (or, when part of one is there, once at once).
  bool HasPending() override;

  // Sends a group APDU (TPCI/APCI bytes, then data) to destination: true
  // once knxd has taken all of it, false when the stop descriptor became
  // readable first. Throws DataError when knxd does not take it by the
  // deadline or the connection fails. REQUIRES: Open returned true.
  bool Send(std::uint16_t destination, const std::vector<unsigned char>& apdu,
            const KnxdDeadline& deadline) override;

  // knxd answers no telegram sent on a group socket: Queue keeps them, up
  // to kKnxdQueueBytes, and Flush (or Send) hands them over in one go.
  bool Queue(std::uint16_t destination, const std::vector<unsigned char>& apdu,
             const KnxdDeadline& deadline) override;
  bool Flush(const KnxdDeadline& deadline) override;

  // After kEnded: why, as one sentence naming the URL ("knxd at
  // local:/run/knx closed the connection").
  const std::string& ending() const override { return _ending; }

  const char* peer() const override { return "knxd"; }

  const std::string& url() const { return _url; }

 private:
  class Socket;
  enum class Wait { kReady, kStopped, kTimedOut };
  enum class Parse { kPacket, kIncomplete, kBad };

  bool Connect(const KnxdDeadline& deadline);
  bool SendAll(const unsigned char* data, std::size_t size,
               const KnxdDeadline& deadline, const char* what);
  Wait WaitFor(short events, const KnxdDeadline& deadline) const;
  void ReadAvailable();
  Parse NextPacket();
  void End(const std::string& what, const std::string& detail = "");
  void EndClosed();

  std::string _url;
  int _stop_fd;
  std::unique_ptr<Socket> _socket;
  bool _open = false;
  // What has arrived: [_begin, _end) of _buffer not yet taken, and the
  // packet NextPacket found, [_packet, _packet + _packet_size).
  std::vector<unsigned char> _buffer;
  std::size_t _begin = 0;
  std::size_t _end = 0;
  std::size_t _packet = 0;
  std::size_t _packet_size = 0;
  // knxd closed the connection (or it failed, with _eof_error): what
  // arrived whole before is still taken.
  bool _eof = false;
  int _eof_error = 0;
  // The last read was made without a poll before it: the next one polls.
  bool _read_unpolled = false;
  std::string _ending;  // set once the connection ended
  // The packets Queue kept, not yet sent.
  std::vector<unsigned char> _queue;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXD_LINK_H_
