# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A knxd of the tests' own that misbehaves on purpose: it listens on a Unix
# socket in a fresh temporary folder or on a TCP port of 127.0.0.1, runs in
# threads of the test process, and hands each connection to a script, a
# function of one Peer that answers (or does not) as the case wants. The
# packets are knxd's: a 2-byte length counting what follows, a 2-byte
# message type, the body.
#
#   with FakeKnxd(script) as knxd:       # knxd.url: local:... or ip:...
#       ... run the tool on knxd.url ...
#       knxd.wait_for("open")            # what the peers saw, in order
#
# A FakeKnxd made with accept=False takes no connection: its queue of
# connections is filled by connections of its own, so that a client's
# connect waits (TCP) or is refused with EAGAIN (Unix) until it gives up.

import os
import select
import shutil
import socket
import struct
import tempfile
import threading
import time

OPEN_GROUPCON = 0x0026
GROUP_PACKET = 0x0027


def packet(message_type, body=b""):
    """A whole packet of knxd's protocol."""
    return struct.pack(">HH", 2 + len(body), message_type) + body


def group(source, destination, apdu):
    """A group telegram as knxd delivers it: source, destination, APDU."""
    return packet(GROUP_PACKET, struct.pack(">HH", source, destination) +
                  bytes(apdu))


def address(text):
    """A group address 'A/B/C' as its 16 bits."""
    main, middle, sub = (int(part) for part in text.split("/"))
    return main << 11 | middle << 8 | sub


OPENED = packet(OPEN_GROUPCON)


class Closed(Exception):
    """The client closed the connection."""


class Peer:
    """One connection to the fake knxd, as its script sees it."""

    def __init__(self, connection, knxd):
        self.connection = connection
        self.knxd = knxd
        self._received = b""

    def note(self, event):
        self.knxd.note(event)

    def read_packet(self, timeout=20):
        """The next packet from the client as (type, body)."""
        deadline = time.monotonic() + timeout
        while True:
            if len(self._received) >= 2:
                size = struct.unpack(">H", self._received[:2])[0]
                if len(self._received) >= 2 + size:
                    whole = self._received[2:2 + size]
                    self._received = self._received[2 + size:]
                    return struct.unpack(">H", whole[:2])[0], whole[2:]
            left = deadline - time.monotonic()
            if left <= 0 or self.knxd.stopping.is_set():
                raise Closed()
            self.connection.settimeout(min(left, 0.1))
            try:
                chunk = self.connection.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                raise Closed()
            if not chunk:
                raise Closed()
            self._received += chunk

    def take_open(self):
        """Reads the open request; notes "open" (and "open send-only")."""
        message_type, body = self.read_packet()
        if message_type != OPEN_GROUPCON or len(body) != 3:
            raise AssertionError(f"not an open request: {message_type:#06x} "
                                 f"{body.hex()}")
        self.note("open send-only" if body[2] else "open")

    def take_group(self):
        """Reads a group packet from the client: (destination, APDU); notes
        "group A/B/C"."""
        message_type, body = self.read_packet()
        if message_type != GROUP_PACKET or len(body) < 4:
            raise AssertionError(f"not a group packet: {message_type:#06x}")
        destination = struct.unpack(">H", body[:2])[0]
        self.note("group %d/%d/%d" % (destination >> 11,
                                      destination >> 8 & 7,
                                      destination & 255))
        return destination, body[2:]

    def send(self, data, pieces="whole"):
        """Sends data at once ("whole"), one byte a millisecond ("bytes")
        or one byte, a pause of 0.3 s and the rest ("half-header"). Waits
        as long as the client takes to read it all (read_packet's short
        waits do not apply)."""
        try:
            self.connection.settimeout(None)
            if pieces == "whole":
                self.connection.sendall(data)
            elif pieces == "bytes":
                for byte in data:
                    self.connection.sendall(bytes([byte]))
                    time.sleep(0.001)
            elif pieces == "half-header":
                self.connection.sendall(data[:1])
                time.sleep(0.3)
                self.connection.sendall(data[1:])
            else:
                raise ValueError(pieces)
        except OSError:
            raise Closed()

    def hold(self):
        """Keeps the connection open, reading nothing, until the fake stops
        or the client closes it."""
        while not self.knxd.stopping.is_set():
            try:
                self.connection.settimeout(0.1)
                if self.connection.recv(1, socket.MSG_PEEK) == b"":
                    return
            except socket.timeout:
                continue
            except OSError:
                return
            # The client sent something; take it and go on holding.
            try:
                self.connection.recv(65536)
            except OSError:
                return


class FakeKnxd:
    def __init__(self, script=None, transport="unix", accept=True):
        self.script = script
        self.transport = transport
        self.accept = accept
        self.stopping = threading.Event()
        self.events = []
        self.failures = []
        self._changed = threading.Condition()
        self._threads = []
        self._connections = []
        self._fillers = []
        self.folder = None

    def __enter__(self):
        if self.transport == "unix":
            self.folder = tempfile.mkdtemp(prefix="morvane-fake-knxd-")
            path = os.path.join(self.folder, "knxd.socket")
            self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.listener.bind(path)
            self.url = "local:" + path
        else:
            self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.listener.bind(("127.0.0.1", 0))
            self.url = "ip:127.0.0.1:%d" % self.listener.getsockname()[1]
        if self.accept:
            self.listener.listen(16)
            self._start(self._accept_all)
        else:
            self.listener.listen(0)
            self._fill_queue()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        for thread in self._threads[:1]:
            thread.join(timeout=10)  # the accepting thread
        self.listener.close()
        for connection in self._connections + self._fillers:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            connection.close()
        for thread in self._threads:
            thread.join(timeout=10)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def note(self, event):
        with self._changed:
            self.events.append(event)
            self._changed.notify_all()

    def wait_for(self, event, timeout=20):
        """True once a peer noted event."""
        with self._changed:
            return self._changed.wait_for(lambda: event in self.events,
                                          timeout)

    def _start(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        self._threads.append(thread)
        thread.start()

    def _accept_all(self):
        # Closing a socket does not end an accept() under way: look at
        # stopping between short waits instead.
        self.listener.settimeout(0.1)
        while not self.stopping.is_set():
            try:
                connection, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            connection.settimeout(None)
            self._connections.append(connection)
            self.note("connected")
            self._start(self._serve, connection)

    def _serve(self, connection):
        try:
            if self.script:
                self.script(Peer(connection, self))
        except Closed:
            pass
        except Exception as error:  # reported by the case
            self.failures.append(repr(error))
        finally:
            self.note("done")
            connection.close()

    def _fill_queue(self):
        # Unix: with a backlog of 0 one connection waits in the queue and the
        # next gets EAGAIN. TCP: one waits and the next one's SYN is dropped.
        family = socket.AF_UNIX if self.transport == "unix" else socket.AF_INET
        where = self.listener.getsockname()
        for _ in range(4):
            filler = socket.socket(family, socket.SOCK_STREAM)
            filler.setblocking(False)
            status = filler.connect_ex(where)
            self._fillers.append(filler)
            if self.transport == "unix" and status != 0:
                return
        # TCP: the first handshake completes and fills the queue.
        select.select([], self._fillers[:1], [], 10)
