// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KnxnetIpTunnel: one UDP socket, bound to the local address that routes
// to the server, non-blocking; every wait is one poll on it and the stop
// descriptor, bounded by the caller's deadline and the heartbeat's timers.
// Datagrams come only from the server's address; each is checked whole by
// ParseKnxnetIpDatagram before a field is used.

#include "telegrams/knxnetip_tunnel.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "telegrams/ipv4.h"
#include "telegrams/name_lookup.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// Runs one tunnel connection on a single thread, with Pump as its engine: each call waits once,
// then reads at most one datagram or lets Heartbeat look at its timers. Handle sorts what was read
// into flags such as _connect_answered, _acked and _confirmed, and into the _pending queue. Open,
// Send, Receive and Disconnect call Pump until the flag or telegram they need appears. A non-empty
// _ending marks the link as over and stops those loops. Open has to succeed before telegrams can
// flow.
constexpr int kDisconnectAnswerWithinMs = 1000;

struct Target {
  std::string host;
  std::string port;
};

// Splits at the first colon after the prefix: "tunnel:gw:3700" gives host "gw" and port "3700",
// while "tunnel:gw" takes the default port. "tunnel:" and "tunnel::3700" leave the host empty and
// are refused.
Target ParseUrl(const std::string& url) {
  const auto bad = [&] {
    return UsageError("not a KNXnet/IP tunnel URL: " + QuoteForTerminal(url),
                      "give tunnel:HOST[:PORT]");
  };
  if (url.compare(0, 7, "tunnel:") != 0) throw bad();
  const std::string rest = url.substr(7);
  const std::size_t colon = rest.find(':');
  Target target;
  target.host = rest.substr(0, colon);
  target.port = colon == std::string::npos ? std::to_string(kKnxnetIpPort)
                                           : rest.substr(colon + 1);
  if (target.host.empty() || !IsPortNumber(target.port)) throw bad();
  return target;
}

KnxnetIpEndpoint FromSockaddr(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

std::string Decimal(unsigned value) {
  char text[8];
  // The mask keeps the value to 255 at most, so three digits and the terminator fit in text.
  std::snprintf(text, sizeof text, "%u", value & 0xFFu);
  return text;
}

}  // namespace

KnxnetIpTunnel::KnxnetIpTunnel(const std::string& url, int stop_fd,
                               const TunnelTiming& timing, bool nat)
    : _url(url), _stop_fd(stop_fd), _timing(timing), _nat(nat) {
  // The result is dropped: this call only makes a malformed URL throw here rather than in Open,
  // which parses _url again.
  ParseUrl(url);
}

// Disconnect still needs the socket, so _fd is closed after it. An exception must not leave a
// destructor, hence the catch. Destruction can take about a second while the server's answer is
// awaited.
KnxnetIpTunnel::~KnxnetIpTunnel() {
  try {
    Disconnect();
  } catch (...) {
    // Leaving: nothing more to tell.
  }
  if (_fd != -1) close(_fd);
}

std::string KnxnetIpTunnel::Name() const {
  return "the KNXnet/IP server at " + EscapeForTerminal(_url);
}

KnxnetIpEndpoint KnxnetIpTunnel::Own() const {
  return _nat ? KnxnetIpEndpoint{} : _local;
}

// The first reason is kept. Callers rely on this when they call End and then Disconnect, whose own
// failures must not replace the cause.
void KnxnetIpTunnel::End(const std::string& what) {
  if (_ending.empty()) _ending = Name() + " " + what;
}

void KnxnetIpTunnel::Ignore(const std::string& why) {
  ++_ignored;
  _last_ignored = why;
}

std::string KnxnetIpTunnel::Note() const {
  std::string note;
  if (_ignored != 0) {
    note = Name() + " sent " + std::to_string(_ignored) +
           (_ignored == 1 ? " datagram" : " datagrams") +
           " that the tunnel ignored (the last: " + _last_ignored + ")";
  }
  if (_dropped != 0) {
    note += (note.empty() ? Name() + ": " : std::string("; ")) +
            std::to_string(_dropped) +
            " telegrams were dropped while a telegram sent waited";
  }
  return note;
}

// Returns false when the stop descriptor ends a wait, and throws on failure or timeout. Meant for
// one call per object, since _connect_answered and _fd are not reset here.
bool KnxnetIpTunnel::Open(Direction direction, const LinkDeadline& deadline) {
  _direction = direction;
  const Target target = ParseUrl(_url);
  // A numeric host needs no lookup; a name is looked up in a thread, so
  // that the wait for it ends on the stop descriptor and the deadline.
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* numeric = nullptr;
  int status =
      getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &numeric);
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> numeric_owner(
      numeric, [](addrinfo* list) {
        if (list != nullptr) freeaddrinfo(list);
      });
  // Points into a list owned by numeric_owner or lookup, so both have to outlive the copy into
  // server below.
  const addrinfo* found = numeric;
  std::unique_ptr<NameLookup> lookup;
  // EAI_NONAME here means that the host is not a numeric address, so it is tried as a name.
  // Another error skips the lookup and is reported below.
  if (status == EAI_NONAME) {
    lookup = std::make_unique<NameLookup>(target.host, target.port, SOCK_DGRAM,
                                          AF_INET);
    while (!lookup->finished()) {
      pollfd fds[2] = {{lookup->fd(), POLLIN, 0}, {_stop_fd, POLLIN, 0}};
      const int ready = poll(fds, _stop_fd >= 0 ? 2 : 1, deadline.LeftMs());
      // Returning destroys lookup without waiting for its thread, which holds its own reference to
      // the shared state.
      if (ready > 0 && _stop_fd >= 0 && fds[1].revents != 0) return false;
      if (ready == 0 && deadline.Passed()) {
        throw DataError("the host of " + Name() +
                        " was not looked up "
                        "within " +
                        std::to_string(deadline.timeout_ms()) + " ms");
      }
    }
    status = lookup->status();
    found = lookup->result();
  }
  if (status != 0 || found == nullptr) {
    throw DataError("cannot reach " + Name() + ": " + gai_strerror(status));
  }
  sockaddr_in server = {};
  // The AF_INET hint makes each address in the list a sockaddr_in, so this copy has the right
  // size.
  std::memcpy(&server, found->ai_addr, sizeof server);
  _server = FromSockaddr(server);
  // Holds until the connect response names another data endpoint.
  _data = _server;

  const auto cannot = [&](const char* what) {
    return DataError("cannot reach " + Name() + ": " + what + ": " +
                     std::strerror(errno));
  };
  // The local address that routes to the server: what a connected socket
  // is given. The tunnel's socket is bound to it, so that its endpoint can
  // be named to the server, and stays unconnected, so that answers from
  // the server's data endpoint arrive too.
  sockaddr_in local = {};
  {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe == -1) throw cannot("socket");
    socklen_t size = sizeof local;
    const bool ok =
        connect(probe, reinterpret_cast<const sockaddr*>(&server),
                sizeof server) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&local), &size) == 0;
    // close may change errno, and cannot() reads it for the message, so the value is kept across
    // the call.
    const int error = errno;
    close(probe);
    errno = error;
    if (!ok) throw cannot("no route");
  }
  _fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (_fd == -1) throw cannot("socket");
  // The probe's port went with the probe. Port 0 lets the system pick a free one, and getsockname
  // reads it back for the connect request.
  local.sin_port = 0;
  socklen_t size = sizeof local;
  if (bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    throw cannot("bind");
  }
  _local = FromSockaddr(local);
  _datagram.resize(kKnxnetIpMaxDatagram);

  // Set before the request goes out, because Handle ignores a connect response unless _connecting
  // is set.
  _connecting = true;
  SendDatagram(KnxnetIpConnectRequest(Own(), Own()), false);
  while (!_connect_answered) {
    // A failed send or poll is recorded in _ending rather than thrown, so it has to be checked on
    // each turn.
    if (!_ending.empty()) throw DataError(_ending);
    switch (Pump(deadline)) {
      case Wait::kStopped:
        _connecting = false;
        return false;
      case Wait::kTimedOut:
        throw DataError(Name() +
                        " gave no answer to the connect request "
                        "within " +
                        std::to_string(deadline.timeout_ms()) + " ms");
      case Wait::kHandled:
        break;
    }
  }
  _connecting = false;
  const KnxnetIpDatagram& response = _connect_response;
  if (response.status != 0) {
    throw DataError(Name() + " refused the tunnel connection: " +
                    KnxnetIpStatusText(response.status));
  }
  _channel = response.channel;
  _address = response.individual_address;
  // An endpoint of 0.0.0.0 or port 0: the server means where it answered
  // from.
  if (response.data_endpoint.ip != 0 && response.data_endpoint.port != 0) {
    _data = response.data_endpoint;
  }
  // Pump handles one datagram per call, so the loop above ended right after the response.
  // _connected is therefore set before a later datagram is read, which Handle would otherwise
  // ignore.
  _connected = true;
  _next_state_request = Clock::now() + _timing.state_request_every;
  return true;
}

// Reports no result: a hard error sets _ending and clears _connected, and callers find it by
// checking _ending. Clearing _connected also keeps Disconnect from sending on a failing socket.
void KnxnetIpTunnel::SendDatagram(const std::vector<unsigned char>& datagram,
                                  bool to_data_endpoint) {
  const KnxnetIpEndpoint& endpoint = to_data_endpoint ? _data : _server;
  const sockaddr_in to = Ipv4SocketAddress(endpoint.ip, endpoint.port);
  for (;;) {
    const ssize_t sent =
        sendto(_fd, datagram.data(), datagram.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent >= 0) return;
    if (errno == EINTR) continue;
    // A full send queue loses the datagram as the network could: the
    // repetitions and timeouts of the protocol take care of it.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return;
    End(std::string("cannot be sent to: ") + std::strerror(errno));
    _connected = false;
    return;
  }
}

// Does one turn. kHandled promises only that the caller should check its condition again: an
// ignored datagram, an interrupted poll or a heartbeat gives it too.
KnxnetIpTunnel::Wait KnxnetIpTunnel::Pump(const LinkDeadline& deadline,
                                          bool use_stop) {
  Clock::time_point timer = Clock::time_point::max();
  if (_connected) {
    // With a state request outstanding the next event is its answer falling due, otherwise the
    // next request. While connecting or disconnecting only the deadline counts.
    timer = _state_tries > 0 ? _state_answer_by : _next_state_request;
  }
  const bool stop = use_stop && _stop_fd >= 0;
  pollfd fds[2] = {{_fd, POLLIN, 0}, {_stop_fd, POLLIN, 0}};
  const int ready = poll(fds, stop ? 2 : 1, deadline.LeftMsBefore(timer));
  // An interrupted poll is no failure: it passes the ready tests below and ends in the timer and
  // deadline checks.
  if (ready == -1 && errno != EINTR) {
    End(std::string("cannot be waited for: ") + std::strerror(errno));
    _connected = false;
    return deadline.Passed() ? Wait::kTimedOut : Wait::kHandled;
  }
  // Checked before the socket, so a stop wins when both are ready.
  if (ready > 0 && stop && fds[1].revents != 0) return Wait::kStopped;
  if (ready > 0 && fds[0].revents != 0) {
    sockaddr_in from = {};
    socklen_t from_size = sizeof from;
    // MSG_TRUNC makes recvfrom return the datagram's full length even when the buffer was too
    // small, which is how the size test below detects a cut one.
    const ssize_t got =
        recvfrom(_fd, _datagram.data(), _datagram.size(), MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&from), &from_size);
    if (got >= 0) {
      const KnxnetIpEndpoint sender = FromSockaddr(from);
      // Control and data endpoints may have different addresses, so either is accepted. Ports are
      // not compared.
      if (sender.ip != _server.ip && sender.ip != _data.ip) {
        Ignore("a datagram from another address");
      } else if (static_cast<std::size_t>(got) > _datagram.size()) {
        Ignore("a datagram longer than a KNXnet/IP total length counts");
      } else {
        Handle(_datagram.data(), static_cast<std::size_t>(got));
      }
    }
    return Wait::kHandled;
  }
  if (_connected) Heartbeat();
  return deadline.Passed() ? Wait::kTimedOut : Wait::kHandled;
}

// With the default timing and no answers, requests go out about 60, 70 and 80 s after connecting,
// and the connection is given up at about 90 s. An answer with status 0 resets _state_tries and
// starts a new interval.
void KnxnetIpTunnel::Heartbeat() {
  const Clock::time_point now = Clock::now();
  if (_state_tries == 0) {
    if (now < _next_state_request) return;
  } else {
    if (now < _state_answer_by) return;
    if (_state_tries >= _timing.state_tries) {
      End("answered none of " + std::to_string(_timing.state_tries) +
          " connection state requests in turn; the connection is given up");
      // Calls Pump again from inside Pump. Disconnect clears _connected first, so the inner turns
      // do not come back here.
      Disconnect();
      return;
    }
  }
  ++_state_tries;
  _state_answer_by = now + _timing.state_answer_within;
  SendDatagram(KnxnetIpConnectionStateRequest(_channel, Own()), false);
}

// The order of the checks matters: connect and disconnect responses arrive while _connected is
// false, so they are taken before the test that ignores everything else in that state.
void KnxnetIpTunnel::Handle(const unsigned char* bytes, std::size_t size) {
  KnxnetIpDatagram datagram;
  std::string error;
  if (!ParseKnxnetIpDatagram(bytes, size, &datagram, &error)) {
    Ignore(error);
    return;
  }
  if (datagram.service == KnxnetIpService::kConnectResponse) {
    if (_connecting && !_connect_answered) {
      _connect_response = datagram;
      _connect_answered = true;
    } else {
      Ignore("a CONNECT_RESPONSE not awaited");
    }
    return;
  }
  if (datagram.service == KnxnetIpService::kDisconnectResponse &&
      _disconnecting && datagram.channel == _channel) {
    _disconnect_answered = true;
    return;
  }
  if (!_connected) {
    Ignore("a datagram while no tunnel is open");
    return;
  }
  if (datagram.channel != _channel) {
    Ignore("channel id " + Decimal(datagram.channel) + ", the tunnel's is " +
           Decimal(_channel));
    return;
  }
  switch (datagram.service) {
    case KnxnetIpService::kConnectionStateResponse:
      if (_state_tries == 0) {
        Ignore("a CONNECTIONSTATE_RESPONSE not awaited");
      } else if (datagram.status == 0) {
        _state_tries = 0;
        _next_state_request = Clock::now() + _timing.state_request_every;
      } else {
        End("reports the connection broken: " +
            KnxnetIpStatusText(datagram.status));
        // The nested Pump reads into the same _datagram buffer, so the bytes passed to Handle must
        // not be used after this call.
        Disconnect();
      }
      return;
    case KnxnetIpService::kDisconnectRequest:
      // The answer is sent directly instead of through Disconnect, which would send a request of
      // its own. With _connected cleared, the destructor sends none either.
      SendDatagram(KnxnetIpDisconnectResponse(_channel, 0), false);
      _connected = false;
      End("closed the connection");
      return;
    case KnxnetIpService::kTunnellingAck:
      // Comparing the sequence keeps a late ack of an earlier telegram from counting for the
      // current one.
      if (_awaiting_ack && datagram.sequence == _send_sequence) {
        _acked = true;
        _ack_status = datagram.status;
      } else {
        Ignore("a TUNNELLING_ACK of sequence " + Decimal(datagram.sequence) +
               " not awaited");
      }
      return;
    case KnxnetIpService::kTunnellingRequest:
      if (datagram.sequence == _receive_sequence) {
        SendDatagram(KnxnetIpTunnellingAck(_channel, datagram.sequence, 0),
                     true);
        // Eight bits wide, so 255 is followed by 0. The cast in the repetition test below wraps
        // the same way: with 0 expected, 255 is the repeated one.
        ++_receive_sequence;
        // Runs after the ack, so a telegram that is then ignored or dropped has still been
        // acknowledged, and the server does not repeat it.
        TakeCemi(datagram.cemi, datagram.cemi_size);
      } else if (datagram.sequence ==
                 static_cast<std::uint8_t>(_receive_sequence - 1)) {
        // A repetition of the last one: its ack was lost.
        SendDatagram(KnxnetIpTunnellingAck(_channel, datagram.sequence, 0),
                     true);
      } else {
        Ignore("a TUNNELLING_REQUEST of sequence " +
               Decimal(datagram.sequence) + ", " + Decimal(_receive_sequence) +
               " expected");
      }
      return;
    default:
      Ignore("a datagram of a service not awaited");
      return;
  }
}

void KnxnetIpTunnel::TakeCemi(const unsigned char* cemi, std::size_t size) {
  Frame frame;
  std::string error;
  if (!ParseCemiFrame(cemi, size, &frame, &error)) {
    Ignore("cEMI: " + error);
    return;
  }
  if (frame.kind != Frame::Kind::kTelegram) return;
  // Parsed: the additional information, then control field 1 (bit 0 of
  // a confirmation: an error).
  const std::size_t info_end = 2 + std::size_t{cemi[1]};
  const std::string code = frame.control.message_code;
  if (code == "L_Data.con") {
    // The first confirmation after a send decides its outcome; later ones are passed over.
    if (_awaiting_confirmation && !_confirmed) {
      _confirmed = true;
      _confirmation_negative = (cemi[info_end] & 0x01) != 0;
    }
    return;
  }
  if (code != "L_Data.ind" || !frame.telegram.group) return;
  if (_pending.size() >= kTunnelMaxPending) {
    // Counted only for a link opened to receive; otherwise the excess is discarded without a note.
    if (_direction == Direction::kReceive) ++_dropped;
    return;
  }
  _pending.push_back(CemiGroupApdu(frame, cemi, size));
}

BusLink::Event KnxnetIpTunnel::Receive(GroupApdu* apdu,
                                       const LinkDeadline& deadline) {
  // Telegrams already queued are still delivered after the link has ended, because the queue is
  // looked at before _ending.
  return ReceiveQueued(&_pending, _ending, deadline, apdu,
                       [&] { return Pump(deadline); });
}

bool KnxnetIpTunnel::HasPending() {
  // A deadline of 0 ms makes each turn return at once, and the stop descriptor is left out so that
  // it cannot end a turn.
  return HasQueued(_pending, _ending,
                   [&] { return Pump(LinkDeadline::In(0), false); });
}

// Waits in two stages: for the ack, under the tunnel's own timing, then for the confirmation,
// under the caller's deadline. Returns false when stopped; failures throw.
bool KnxnetIpTunnel::Send(std::uint16_t destination,
                          const std::vector<unsigned char>& apdu,
                          const LinkDeadline& deadline) {
  if (!_ending.empty()) throw DataError(_ending);
  if (apdu.size() < 2 || apdu.size() > 255) {
    throw DataError("an APDU of " + std::to_string(apdu.size()) +
                    " bytes is not a group telegram's");
  }
  const std::vector<unsigned char> request = KnxnetIpTunnellingRequest(
      _channel, _send_sequence, CemiGroupRequest(_address, destination, apdu));
  _awaiting_ack = true;
  _acked = false;
  // Set before sending, since the confirmation may be read while the loop below still waits for
  // the ack.
  _awaiting_confirmation = true;
  _confirmed = false;
  _confirmation_negative = false;
  for (int attempt = 0; attempt < 2 && !_acked && _ending.empty(); ++attempt) {
    // Both attempts send the same bytes with the same sequence, so the server can recognise the
    // second as a repetition.
    SendDatagram(request, true);
    const LinkDeadline ack_by = LinkDeadline::In(_timing.ack_within_ms);
    while (!_acked && _ending.empty()) {
      const Wait wait = Pump(ack_by);
      if (wait == Wait::kStopped) return false;
      if (wait == Wait::kTimedOut) break;
    }
  }
  _awaiting_ack = false;
  if (!_ending.empty()) throw DataError(_ending);
  if (!_acked) {
    End("did not acknowledge the telegram, sent twice a second apart; the "
        "connection is given up");
    Disconnect();
    throw DataError(_ending);
  }
  // Advanced for a refusing ack too, because the server has answered that sequence number.
  ++_send_sequence;
  if (_ack_status != 0) {
    throw DataError(
        Name() + " refused the telegram: " + KnxnetIpStatusText(_ack_status));
  }
  while (!_confirmed && _ending.empty()) {
    switch (Pump(deadline)) {
      case Wait::kStopped:
        return false;
      case Wait::kTimedOut:
        throw DataError(Name() + " did not confirm the telegram within " +
                        std::to_string(deadline.timeout_ms()) + " ms");
      case Wait::kHandled:
        break;
    }
  }
  _awaiting_confirmation = false;
  if (!_ending.empty()) throw DataError(_ending);
  if (_confirmation_negative) {
    throw DataError(Name() +
                    " could not send the telegram on the bus (its "
                    "confirmation is negative)");
  }
  return true;
}

void KnxnetIpTunnel::Disconnect() {
  if (!_connected) return;
  // Cleared before pumping, which stops the heartbeat and turns a nested Disconnect into a no-op.
  _connected = false;
  _disconnecting = true;
  SendDatagram(KnxnetIpDisconnectRequest(_channel, Own()), false);
  const LinkDeadline answer_by = LinkDeadline::In(kDisconnectAnswerWithinMs);
  while (!_disconnect_answered) {
    // Without an answer the connection counts as closed all the same.
    if (Pump(answer_by, false) == Wait::kTimedOut) break;
  }
  _disconnecting = false;
}

}  // namespace morvane_value
