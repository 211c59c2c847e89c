#!/usr/bin/python3
"""A small FTP server for the tests: one user, one home folder, loopback only.

Usage: ftp_test_server.py HOME USER PASSWORD TRACEFILE [--perm PERM] [--tls CERTFILE]
                          [--drop-store-after BYTES [--drop-stores N] [--drop-control]]
                          [--huge-home-listing BYTES] [--throttle BYTES_PER_SECOND]

Prints "PORT <n>" once it listens on 127.0.0.1 (port chosen by the system), then serves
until it is terminated. Every command received is appended to TRACEFILE, one per line,
with the argument of PASS replaced by "****".

With --drop-store-after the server breaks off a store once BYTES have arrived: it closes the
data connection and answers "426" (or, with --drop-control, closes the control connection too
without a word). Only the first N stores are broken off (all when N is 0).

With --throttle the server takes stored data no faster than that (plain FTP only), so that a
test can watch a large file on its way.

With --huge-home-listing a LIST of the home folder answers with made-up lines of at least
BYTES in all (other folders are listed as they are).
"""

import argparse
import os
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer


def dropping_dtp_handler(base, after, stores, control):
    """A data channel that breaks off the first `stores` uploads (all when 0) after `after` bytes."""
    dropped = [0]

    class DroppingDTPHandler(base):
        def handle_read(self):
            super().handle_read()
            if self._closed or not self.receive or self.tot_bytes_received < after:
                return
            if stores and dropped[0] >= stores:
                return
            dropped[0] += 1
            command = self.cmd_channel
            if control:
                # Gone without a word: no reply on either connection.
                self._resp = ()
                self.close()
                command.close()
            else:
                self._resp = ("426 Connection closed; transfer aborted.", logger.warning)
                self.close()

        # The base class reads through this alias, not through handle_read.
        handle_read_event = handle_read

    return DroppingDTPHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("home")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("trace")
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--tls", default=None)
    parser.add_argument("--drop-store-after", type=int, default=0)
    parser.add_argument("--drop-stores", type=int, default=0)
    parser.add_argument("--drop-control", action="store_true")
    parser.add_argument("--huge-home-listing", type=int, default=0)
    parser.add_argument("--throttle", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm=args.perm)

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class HandshakingDTPHandler(TLS_DTPHandler):
            # pyftpdlib 1.5.7 does not read a data connection before its transfer command
            # arrives and drops one whose client starts the TLS handshake at once, as
            # libcurl does; the handshake must be read whenever it is under way.
            def readable(self):
                return getattr(self, "_ssl_accepting", False) or super().readable()

        base = TLS_FTPHandler

    trace = open(args.trace, "a", buffering=1)

    class TracingHandler(base):
        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ****" if cmd == "PASS" else line
            trace.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_LIST(self, path):
            if args.huge_home_listing and os.path.realpath(path) == os.path.realpath(args.home):
                line = b"-rw-r--r--   1 owner    group           0 Jan 01 00:00 f%08d-padding-padding.htm\r\n"
                count = args.huge_home_listing // len(line % 0) + 1
                self.push_dtp_data(b"".join(line % i for i in range(count)), cmd="LIST")
                return path
            return super().ftp_LIST(path)

    handler = TracingHandler
    if args.tls:
        handler.dtp_handler = HandshakingDTPHandler
    if args.throttle > 0 and not args.tls:
        from pyftpdlib.handlers import ThrottledDTPHandler

        class SlowDTPHandler(ThrottledDTPHandler):
            read_limit = args.throttle

            def __init__(self, sock, cmd_channel):
                # A small receive buffer: what the client has handed over is then, within a
                # little, what the server has taken, so that a store stopped on the client's
                # side ends early on the server's too (loopback buffers hold megabytes).
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
                super().__init__(sock, cmd_channel)

        handler.dtp_handler = SlowDTPHandler
    if args.drop_store_after > 0:
        handler.dtp_handler = dropping_dtp_handler(
            handler.dtp_handler, args.drop_store_after, args.drop_stores, args.drop_control
        )
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.timeout = 60
    if args.tls:
        handler.certfile = args.tls
        # Nothing, the password least of all, may travel in the clear.
        handler.tls_control_required = True
        handler.tls_data_required = True

    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
