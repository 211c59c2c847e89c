#!/usr/bin/python3
"""A small FTP server for the tests: one user, one home folder, loopback only.

Usage: ftp_test_server.py HOME USER PASSWORD TRACEFILE [--perm PERM] [--tls CERTFILE]

Prints "PORT <n>" once it listens on 127.0.0.1 (port chosen by the system), then serves
until it is terminated. Every command received is appended to TRACEFILE, one per line,
with the argument of PASS replaced by "****".
"""

import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("home")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("trace")
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--tls", default=None)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm=args.perm)

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler

    trace = open(args.trace, "a", buffering=1)

    class TracingHandler(base):
        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ****" if cmd == "PASS" else line
            trace.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

    handler = TracingHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.timeout = 60
    if args.tls:
        handler.certfile = args.tls
        handler.tls_control_required = False
        handler.tls_data_required = False

    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
