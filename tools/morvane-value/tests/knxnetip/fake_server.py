# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A KNXnet/IP tunnelling server that misbehaves as it is told, for
# fake_cases.py: a UDP socket on 127.0.0.1 and a thread that answers each
# datagram the tool sends by the scenario's function and notes every
# service it got. The datagrams' builders and the socket with its thread
# (Receiver) serve the router of fake_router_cases.py and the responder of
# discover_cases.py too.

import socket
import struct
import threading

CONNECT_REQUEST = 0x0205
CONNECT_RESPONSE = 0x0206
CONNECTIONSTATE_REQUEST = 0x0207
DISCONNECT_REQUEST = 0x0209
DISCONNECT_RESPONSE = 0x020A
TUNNELLING_REQUEST = 0x0420
TUNNELLING_ACK = 0x0421


def datagram(service, body, total=None):
    """A KNXnet/IP datagram; its header tells total bytes where given."""
    size = 6 + len(body) if total is None else total
    return struct.pack(">BBHH", 6, 0x10, service, size) + body


def hpai(address):
    host, port = address
    return bytes([8, 1]) + socket.inet_aton(host) + struct.pack(">H", port)


def connect_response(channel, status, address, individual=0x1109):
    if status != 0:
        return datagram(CONNECT_RESPONSE, bytes([channel, status]))
    return datagram(CONNECT_RESPONSE, bytes([channel, 0]) + hpai(address) +
                    bytes([4, 4]) + struct.pack(">H", individual))


def tunnelling_request(channel, sequence, cemi):
    return datagram(TUNNELLING_REQUEST, bytes([4, channel, sequence, 0]) + cemi)


def tunnelling_ack(channel, sequence, status=0):
    return datagram(TUNNELLING_ACK, bytes([4, channel, sequence, status]))


def disconnect_request(channel, address):
    return datagram(DISCONNECT_REQUEST, bytes([channel, 0]) + hpai(address))


# L_Data.ind of a group write from 1.1.5 to 1/2/3 (0x0A03) of value, 6 bits.
def group_write_ind(value, destination=0x0A03):
    return bytes([0x29, 0, 0xBC, 0xE0, 0x11, 0x05]) + \
        struct.pack(">H", destination) + bytes([1, 0x00, 0x80 | value])


class Receiver:
    """A UDP socket, bound, and a thread that hands each datagram to
    received(data, sender) until close(); with drain, until closed and
    nothing more is waiting."""

    def __init__(self, udp, drain=False):
        self.socket = udp
        self.socket.settimeout(0.2)
        self._drain = drain
        self._done = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def received(self, data, sender):
        raise NotImplementedError

    def _run(self):
        while self._drain or not self._done:
            try:
                data, sender = self.socket.recvfrom(65536)
            except socket.timeout:
                if self._done:
                    return
                continue
            except OSError:
                return
            self.received(data, sender)

    def close(self):
        self._done = True
        self._thread.join(timeout=5)
        self.socket.close()


class FakeServer(Receiver):
    """Calls scenario(server, service, body, sender) for each datagram."""

    def __init__(self, scenario):
        self.scenario = scenario
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind(("127.0.0.1", 0))
        self.port = udp.getsockname()[1]
        self.url = "tunnel:127.0.0.1:%d" % self.port
        self.got = []  # (service, body)
        self.client = None
        self.channel = 7
        # Until closed and nothing more is waiting: what the client sent
        # last (its acknowledges) is still recorded after it has ended.
        super().__init__(udp, drain=True)

    def send(self, data):
        self.socket.sendto(data, self.client)

    def services(self):
        return [service for service, _ in self.got]

    def received(self, data, sender):
        if len(data) < 6:
            return
        service = struct.unpack(">H", data[2:4])[0]
        body = data[6:]
        self.got.append((service, body))
        self.client = sender
        self.scenario(self, service, body, sender)
