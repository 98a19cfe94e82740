// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KnxdLink over knxd's client protocol, spoken on the socket directly.
// Every packet either way is a 2-byte length (big-endian, counting what
// follows), a 2-byte message type (knxd's eibtypes.h) and the body:
//
//   to knxd    EIB_OPEN_GROUPCON  00 00 FLAG  FLAG FF: send only
//   from knxd  EIB_OPEN_GROUPCON              the group socket is open
//   to knxd    EIB_GROUP_PACKET   DEST APDU
//   from knxd  EIB_GROUP_PACKET   SOURCE DEST APDU
//
// The socket is non-blocking and every wait is one poll on it and the
// stop descriptor, bounded by the deadline. What arrives is gathered in a
// buffer and cut into packets there, however the bytes are split between
// reads; a length beyond kKnxdMaxPacket is refused as soon as it is read.
// A read takes up to 64 KiB, a burst's worth of packets, which are then
// taken without another system call: a calm bus costs a poll and a read
// per telegram, a burst a poll and a read per block.
//
// knxd's own client library (libeibclient) is not used: its connect and
// open block without a deadline or a way to be interrupted, and its reader
// loses a length field that arrives in two pieces.

#include "telegrams/knxd_link.h"

#include <eibtypes.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "telegrams/big_endian.h"
#include "telegrams/name_lookup.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/message_words.h"

namespace morvane_value {

class KnxdLink::Socket {
 public:
  explicit Socket(int fd) : fd(fd) {}
  ~Socket() { close(fd); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  const int fd;
};

namespace {

// The port knxd listens on for ip: URLs without one.
constexpr const char* kDefaultPort = "6720";

// Bytes read at once: a burst of telegrams arrives in few reads.
constexpr std::size_t kReadChunk = 64 * 1024;

// How often a connect to a Unix socket whose queue of connections is full
// is tried again.
constexpr int kConnectRetryMs = 10;

// Where a URL points: a Unix socket path, or a host and port.
struct Target {
  bool local = false;
  std::string path;
  std::string host;
  std::string port;
};

// A usage error: the command line names no bus.
[[noreturn]] void NotAUrl(const std::string& url) {
  throw UsageError("not a knxd URL: " + QuoteForTerminal(url),
                   "give local:PATH such as local:/run/knx, ip:HOST[:PORT] "
                   "or ip:[IPV6]:PORT");
}

// knxd's forms: local:PATH (/run/knx when empty), ip:HOST[:PORT]
// (localhost and 6720 when left out), and ip:[IPV6]:PORT.
Target ParseUrl(const std::string& url) {
  Target target;
  if (url.compare(0, 6, "local:") == 0) {
    target.local = true;
    target.path = url.size() > 6 ? url.substr(6) : "/run/knx";
    return target;
  }
  if (url.compare(0, 3, "ip:") != 0) NotAUrl(url);
  std::string rest = url.substr(3);
  target.port = kDefaultPort;
  if (!rest.empty() && rest[0] == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) NotAUrl(url);
    target.host = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') NotAUrl(url);
      target.port = rest.substr(1);
    }
  } else {
    const std::size_t colon = rest.find(':');
    target.host = rest.substr(0, colon);
    if (colon != std::string::npos) target.port = rest.substr(colon + 1);
  }
  if (target.host.empty()) target.host = "localhost";
  if (!IsPortNumber(target.port)) NotAUrl(url);
  return target;
}

}  // namespace

KnxdLink::KnxdLink(const std::string& url, int stop_fd)
    : _url(url), _stop_fd(stop_fd) {
  ParseUrl(url);
}

KnxdLink::~KnxdLink() = default;

KnxdLink::Wait KnxdLink::WaitFor(short events,
                                 const KnxdDeadline& deadline) const {
  for (;;) {
    pollfd fds[2] = {{_socket->fd, events, 0}, {_stop_fd, POLLIN, 0}};
    const int ready = poll(fds, _stop_fd >= 0 ? 2 : 1, deadline.LeftMs());
    if (ready == -1 && errno != EINTR) {
      throw DataError("cannot wait for knxd at " + EscapeForTerminal(_url) +
                      ": " + std::strerror(errno));
    }
    if (ready > 0 && _stop_fd >= 0 && fds[1].revents != 0) {
      return Wait::kStopped;
    }
    if (ready > 0 && fds[0].revents != 0) return Wait::kReady;
    if (deadline.Passed()) return Wait::kTimedOut;
  }
}

bool KnxdLink::Connect(const KnxdDeadline& deadline) {
  const Target target = ParseUrl(_url);
  const std::string url = EscapeForTerminal(_url);
  const auto took_none = [&] {
    return DataError("knxd at " + url + " took no connection within " +
                     std::to_string(deadline.timeout_ms()) + " ms");
  };
  const auto cannot = [&](int error) {
    return DataError("cannot connect to knxd at " + url + ": " +
                     std::strerror(error));
  };
  const auto stopped = [&] {
    pollfd stop = {_stop_fd, POLLIN, 0};
    return _stop_fd >= 0 && poll(&stop, 1, 0) == 1;
  };

  if (target.local) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (target.path.size() >= sizeof address.sun_path) {
      throw DataError("cannot connect to knxd at " + url +
                      ": the socket path is longer than " +
                      std::to_string(sizeof address.sun_path - 1) + " bytes");
    }
    std::memcpy(address.sun_path, target.path.data(), target.path.size());
    for (;;) {
      const int fd =
          socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd == -1) throw cannot(errno);
      _socket = std::make_unique<Socket>(fd);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address),
                  sizeof address) == 0) {
        return true;
      }
      // A Unix socket whose queue of connections is full answers EAGAIN
      // and offers nothing to poll for: try again in a while.
      if (errno != EAGAIN) throw cannot(errno);
      _socket.reset();
      pollfd stop = {_stop_fd, POLLIN, 0};
      const int left = deadline.LeftMs();
      const int slice =
          left < 0 || left > kConnectRetryMs ? kConnectRetryMs : left;
      if (poll(&stop, _stop_fd >= 0 ? 1 : 0, slice) > 0) return false;
      if (deadline.Passed()) throw took_none();
    }
  }

  // A numeric host needs no lookup; a name is looked up in a thread.
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* numeric = nullptr;
  std::unique_ptr<NameLookup> lookup;
  int status =
      getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &numeric);
  const addrinfo* addresses = numeric;
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> numeric_owner(
      numeric, [](addrinfo* list) {
        if (list != nullptr) freeaddrinfo(list);
      });
  if (status == EAI_NONAME) {
    lookup =
        std::make_unique<NameLookup>(target.host, target.port, SOCK_STREAM);
    while (!lookup->finished()) {
      pollfd fds[2] = {{lookup->fd(), POLLIN, 0}, {_stop_fd, POLLIN, 0}};
      const int ready = poll(fds, _stop_fd >= 0 ? 2 : 1, deadline.LeftMs());
      if (ready > 0 && _stop_fd >= 0 && fds[1].revents != 0) return false;
      if (ready == 0 && deadline.Passed()) {
        throw DataError("the host of knxd at " + url +
                        " was not looked up within " +
                        std::to_string(deadline.timeout_ms()) + " ms");
      }
    }
    status = lookup->status();
    addresses = lookup->result();
  }
  if (status != 0) {
    throw DataError("cannot connect to knxd at " + url + ": " +
                    gai_strerror(status));
  }

  int error = ECONNREFUSED;
  for (const addrinfo* a = addresses; a != nullptr; a = a->ai_next) {
    if (stopped()) return false;
    const int fd =
        socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd == -1) {
      error = errno;
      continue;
    }
    _socket = std::make_unique<Socket>(fd);
    if (connect(fd, a->ai_addr, a->ai_addrlen) == -1) {
      if (errno != EINPROGRESS) {
        error = errno;
        _socket.reset();
        continue;
      }
      switch (WaitFor(POLLOUT, deadline)) {
        case Wait::kStopped:
          _socket.reset();
          return false;
        case Wait::kTimedOut:
          throw took_none();
        case Wait::kReady:
          break;
      }
      socklen_t size = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == -1) {
        error = errno;
      }
      if (error != 0) {
        _socket.reset();
        continue;
      }
    }
    // Small packets each way: each goes out at once.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
  }
  throw cannot(error);
}

bool KnxdLink::Open(Direction direction, const KnxdDeadline& deadline) {
  if (!Connect(deadline)) return false;
  _buffer.resize(kReadChunk);
  const unsigned char flag = direction == Direction::kSendOnly ? 0xFF : 0x00;
  const unsigned char request[] = {
      0x00, 0x05, EIB_OPEN_GROUPCON >> 8, EIB_OPEN_GROUPCON & 0xFF, 0x00,
      0x00, flag};
  if (!SendAll(request, sizeof request, deadline, "open request")) {
    return false;
  }
  for (;;) {
    switch (NextPacket()) {
      case Parse::kBad:
        throw DataError(_ending);
      case Parse::kPacket: {
        const unsigned type = ReadWord(&_buffer[_packet]);
        if (type != EIB_OPEN_GROUPCON) {
          throw DataError("knxd at " + EscapeForTerminal(_url) +
                          " did not open a group socket: it answered the "
                          "open request with message type " +
                          HexCode(type & 0xFFFFu, 4));
        }
        _open = true;
        return true;
      }
      case Parse::kIncomplete:
        break;
    }
    if (_eof) {
      EndClosed();
      throw DataError(_ending);
    }
    switch (WaitFor(POLLIN, deadline)) {
      case Wait::kStopped:
        return false;
      case Wait::kTimedOut:
        throw DataError("knxd at " + EscapeForTerminal(_url) +
                        " did not answer the open request within " +
                        std::to_string(deadline.timeout_ms()) + " ms");
      case Wait::kReady:
        ReadAvailable();
        break;
    }
  }
}

// "knxd at URL WHAT[ before it opened a group socket][; DETAIL]".
void KnxdLink::End(const std::string& what, const std::string& detail) {
  if (!_ending.empty()) return;
  _ending = "knxd at " + EscapeForTerminal(_url) + " " + what +
            (_open ? "" : " before it opened a group socket") +
            (detail.empty() ? "" : "; " + detail);
}

void KnxdLink::EndClosed() {
  End("closed the connection" +
      std::string(_begin == _end ? "" : " in the middle of a packet") +
      (_eof_error == 0 ? std::string()
                       : " (" + std::string(std::strerror(_eof_error)) + ")"));
}

void KnxdLink::ReadAvailable() {
  if (_eof || !_ending.empty()) return;
  if (_begin == _end) {
    _begin = _end = 0;
  } else if (_buffer.size() - _end < 2 + kKnxdMaxPacket) {
    std::memmove(_buffer.data(), _buffer.data() + _begin, _end - _begin);
    _end -= _begin;
    _begin = 0;
  }
  for (;;) {
    const ssize_t got =
        read(_socket->fd, _buffer.data() + _end, _buffer.size() - _end);
    if (got > 0) {
      _end += static_cast<std::size_t>(got);
      return;
    }
    if (got == -1 && errno == EINTR) continue;
    if (got == -1 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    _eof = true;
    _eof_error = got == 0 ? 0 : errno;
    return;
  }
}

KnxdLink::Parse KnxdLink::NextPacket() {
  if (!_ending.empty()) return Parse::kBad;
  const std::size_t have = _end - _begin;
  if (have < 2) return Parse::kIncomplete;
  const std::size_t size = ReadWord(&_buffer[_begin]);
  if (size < 2) {
    End("sent a packet of " + ByteCount(size), "a message type takes 2");
    return Parse::kBad;
  }
  if (size > kKnxdMaxPacket) {
    End("announced a packet of " + ByteCount(size),
        "a group telegram takes at most " + std::to_string(kKnxdMaxPacket));
    return Parse::kBad;
  }
  if (have < 2 + size) return Parse::kIncomplete;
  _packet = _begin + 2;
  _packet_size = size;
  _begin += 2 + size;
  return Parse::kPacket;
}

KnxdLink::Event KnxdLink::Receive(GroupApdu* apdu,
                                  const KnxdDeadline& deadline) {
  for (;;) {
    if (deadline.Passed()) return Event::kTimedOut;
    switch (NextPacket()) {
      case Parse::kBad:
        return Event::kEnded;
      case Parse::kPacket: {
        const unsigned char* packet = &_buffer[_packet];
        const unsigned type = ReadWord(packet);
        if (type != EIB_GROUP_PACKET) {
          End("sent a message of unexpected type " +
              HexCode(type & 0xFFFFu, 4));
          return Event::kEnded;
        }
        if (_packet_size < 6) {
          End("sent a group telegram of " + ByteCount(_packet_size),
              "its type and addresses take 6");
          return Event::kEnded;
        }
        apdu->source = static_cast<std::uint16_t>(ReadWord(packet + 2));
        apdu->destination = static_cast<std::uint16_t>(ReadWord(packet + 4));
        apdu->bytes.assign(packet + 6, packet + _packet_size);
        return Event::kTelegram;
      }
      case Parse::kIncomplete:
        break;
    }
    if (_eof) {
      EndClosed();
      return Event::kEnded;
    }
    // knxd writes a packet's length and the rest of it with two writes;
    // when a read came between them, the rest is there a moment later.
    // Read once more without a poll, then wait again.
    if (_begin != _end && !_read_unpolled) {
      _read_unpolled = true;
      ReadAvailable();
      continue;
    }
    _read_unpolled = false;
    switch (WaitFor(POLLIN, deadline)) {
      case Wait::kStopped:
        return Event::kStopped;
      case Wait::kTimedOut:
        return Event::kTimedOut;
      case Wait::kReady:
        ReadAvailable();
        break;
    }
  }
}

bool KnxdLink::HasPending() {
  // Only what the last read brought: no system call. Once it is taken,
  // Receive waits on the socket and the stop descriptor together, so a
  // flood cannot hold off a stop, and a read then takes whatever has
  // arrived meanwhile.
  if (!_ending.empty()) return false;
  const std::size_t have = _end - _begin;
  if (have < 2) return false;
  const std::size_t size = ReadWord(&_buffer[_begin]);
  // A length that is refused is returned at once too.
  return size < 2 || size > kKnxdMaxPacket || have >= 2 + size;
}

bool KnxdLink::Send(std::uint16_t destination,
                    const std::vector<unsigned char>& apdu,
                    const KnxdDeadline& deadline) {
  return Queue(destination, apdu, deadline) && Flush(deadline);
}

bool KnxdLink::Queue(std::uint16_t destination,
                     const std::vector<unsigned char>& apdu,
                     const KnxdDeadline& deadline) {
  if (apdu.size() < 2 || apdu.size() > kKnxdMaxApdu) {
    throw DataError("an APDU of " + ByteCount(apdu.size()) +
                    " is not a group telegram's");
  }
  if (_queue.size() + 6 + apdu.size() > kKnxdQueueBytes && !Flush(deadline)) {
    return false;
  }
  if (_queue.capacity() < kKnxdQueueBytes) _queue.reserve(kKnxdQueueBytes);
  const std::size_t size = 4 + apdu.size();
  const unsigned char head[6] = {static_cast<unsigned char>(size >> 8),
                                 static_cast<unsigned char>(size),
                                 EIB_GROUP_PACKET >> 8,
                                 EIB_GROUP_PACKET & 0xFF,
                                 static_cast<unsigned char>(destination >> 8),
                                 static_cast<unsigned char>(destination)};
  _queue.insert(_queue.end(), head, head + sizeof head);
  _queue.insert(_queue.end(), apdu.begin(), apdu.end());
  return true;
}

bool KnxdLink::Flush(const KnxdDeadline& deadline) {
  if (_queue.empty()) return true;
  const char* what = _queue.size() == std::size_t{2} + ReadWord(_queue.data())
                         ? "telegram"
                         : "telegrams";
  // Sent or not, what was kept is done with: after a stop or a failure
  // nothing more is sent.
  struct Clear {
    std::vector<unsigned char>& queue;
    ~Clear() { queue.clear(); }
  } clear{_queue};
  return SendAll(_queue.data(), _queue.size(), deadline, what);
}

bool KnxdLink::SendAll(const unsigned char* data, std::size_t size,
                       const KnxdDeadline& deadline, const char* what) {
  const auto url = [this] { return EscapeForTerminal(_url); };
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = send(_socket->fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n >= 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      switch (WaitFor(POLLOUT, deadline)) {
        case Wait::kStopped:
          return false;
        case Wait::kTimedOut:
          throw DataError("knxd at " + url() + " did not take the " + what +
                          " within " + std::to_string(deadline.timeout_ms()) +
                          " ms");
        case Wait::kReady:
          continue;
      }
    }
    const int error = errno;
    if (!_open && (error == EPIPE || error == ECONNRESET)) {
      throw DataError("knxd at " + url() +
                      " closed the connection before it opened a group "
                      "socket");
    }
    throw DataError("knxd at " + url() + " did not take the " + what + ": " +
                    std::strerror(error));
  }
  return true;
}

}  // namespace morvane_value
