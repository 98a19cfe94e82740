// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A KNXnet/IP tunnel over UDP as a bus link (telegrams/bus_link.h): one
// link-layer tunnel connection to a KNXnet/IP server, "tunnel:HOST[:PORT]"
// (port 3671 when left out). Group telegrams go out as cEMI L_Data.req
// from the individual address the server assigns; each waits for the
// server's TUNNELLING_ACK (sent once more after a second without one, then
// the connection is given up) and its L_Data.con. Every TUNNELLING_REQUEST
// of the server is acknowledged, a repeated one is not delivered twice, one
// out of order is dropped unacknowledged. A CONNECTIONSTATE_REQUEST goes
// out every 60 s; three unanswered in turn, 10 s each, end the connection.
// The server's DISCONNECT_REQUEST is answered; the link sends its own when
// it is destroyed. A datagram that is not what it should be (its lengths,
// its service, its channel) is counted, ignored and named in Note().

#ifndef MORVANE_VALUE_TELEGRAMS_KNXNETIP_TUNNEL_H_
#define MORVANE_VALUE_TELEGRAMS_KNXNETIP_TUNNEL_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "telegrams/bus_link.h"
#include "telegrams/knxnetip_frame.h"
#include "telegrams/queued_telegrams.h"

namespace morvane_value {

// The group telegrams a tunnel keeps while write or read waits for its own
// to be taken; more are dropped (and counted).
inline constexpr std::size_t kTunnelMaxPending = 1024;

// The tunnel's timers; the defaults are the protocol's.
struct TunnelTiming {
  std::chrono::milliseconds state_request_every{60000};
  std::chrono::milliseconds state_answer_within{10000};
  int state_tries = 3;
  int ack_within_ms = 1000;
};

class KnxnetIpTunnel : public BusLink {
 public:
  // Takes "tunnel:HOST[:PORT]"; throws DataError for another form. With
  // nat, the connect, connection state and disconnect requests name
  // 0.0.0.0:0 as the tunnel's endpoints, and the server answers to where
  // they come from.
  KnxnetIpTunnel(const std::string& url, int stop_fd,
                 const TunnelTiming& timing = TunnelTiming(), bool nat = false);
  // Disconnects when connected.
  ~KnxnetIpTunnel() override;
  KnxnetIpTunnel(const KnxnetIpTunnel&) = delete;
  KnxnetIpTunnel& operator=(const KnxnetIpTunnel&) = delete;

  bool Open(Direction direction, const LinkDeadline& deadline) override;
  Event Receive(GroupApdu* apdu, const LinkDeadline& deadline) override;
  bool HasPending() override;
  bool Send(std::uint16_t destination, const std::vector<unsigned char>& apdu,
            const LinkDeadline& deadline) override;
  const std::string& ending() const override { return _ending; }
  std::string Note() const override;
  const char* peer() const override { return "the KNXnet/IP server"; }

  // The individual address the server assigned (after Open).
  std::uint16_t individual_address() const { return _address; }

 private:
  using Clock = std::chrono::steady_clock;
  using Wait = LinkWait;

  Wait Pump(const LinkDeadline& deadline, bool use_stop = true);
  void Handle(const unsigned char* bytes, std::size_t size);
  void TakeCemi(const unsigned char* cemi, std::size_t size);
  void Heartbeat();
  void SendDatagram(const std::vector<unsigned char>& datagram,
                    bool to_data_endpoint);
  void Ignore(const std::string& why);
  void End(const std::string& what);
  void Disconnect();
  std::string Name() const;
  // The endpoint named in requests: _local, or 0.0.0.0:0 with nat.
  KnxnetIpEndpoint Own() const;

  std::string _url;
  int _stop_fd;
  TunnelTiming _timing;
  bool _nat;
  Direction _direction = Direction::kReceive;
  int _fd = -1;
  KnxnetIpEndpoint _server;  // control endpoint
  KnxnetIpEndpoint _data;    // the server's data endpoint
  KnxnetIpEndpoint _local;
  std::vector<unsigned char> _datagram;  // what recv reads into

  bool _connecting = false;
  bool _connected = false;
  std::uint8_t _channel = 0;
  std::uint16_t _address = 0;
  std::uint8_t _receive_sequence = 0;  // the next one expected
  std::uint8_t _send_sequence = 0;

  // Send: the ack and the confirmation awaited.
  bool _awaiting_ack = false;
  bool _acked = false;
  std::uint8_t _ack_status = 0;
  bool _awaiting_confirmation = false;
  bool _confirmed = false;
  bool _confirmation_negative = false;

  // CONNECT_RESPONSE while connecting.
  bool _connect_answered = false;
  KnxnetIpDatagram _connect_response;

  // DISCONNECT_RESPONSE while disconnecting.
  bool _disconnecting = false;
  bool _disconnect_answered = false;

  // Heartbeat.
  Clock::time_point _next_state_request;
  Clock::time_point _state_answer_by;
  int _state_tries = 0;  // requests unanswered so far; 0 when none awaited

  std::deque<GroupApdu> _pending;
  unsigned long _ignored = 0;
  unsigned long _dropped = 0;
  std::string _last_ignored;
  std::string _ending;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXNETIP_TUNNEL_H_
