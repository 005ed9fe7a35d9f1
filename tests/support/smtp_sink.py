#!/usr/bin/python3
"""Test support: a real SMTP server on loopback (Debian's python3-aiosmtpd).

    smtp_sink.py MAILDIR [PORT] [USER PASSWORD]

Listens on 127.0.0.1:PORT (0 or none: a port the kernel picks) and prints "port N" once it
listens. Each message taken is written to MAILDIR as N.eml (written aside, then renamed, so a
reader never sees half a mail), its envelope first as X-Envelope-From, X-Envelope-To and
X-Auth-Login header lines. With USER and PASSWORD a client must sign in with them (AUTH PLAIN
or LOGIN; no TLS on loopback) before it may send; a wrong pair is refused with 535.
Stops on SIGTERM.
"""
import asyncio
import itertools
import logging
import os
import signal
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.numbers = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        n = next(self.numbers)
        login = session.auth_data.login.decode() if session.auth_data is not None else ""
        head = ("X-Envelope-From: %s\r\nX-Envelope-To: %s\r\nX-Auth-Login: %s\r\n"
                % (envelope.mail_from, ",".join(envelope.rcpt_tos), login)).encode()
        aside = os.path.join(self.folder, ".%d.tmp" % n)
        with open(aside, "wb") as f:
            f.write(head + envelope.original_content)
        os.rename(aside, os.path.join(self.folder, "%d.eml" % n))
        return "250 OK"


def main():
    # Loopback without TLS is what the tests want; aiosmtpd's warnings about it are noise.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    user, password = (sys.argv[3], sys.argv[4]) if len(sys.argv) > 4 else (None, None)
    os.makedirs(folder, exist_ok=True)

    def authenticator(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword) and data.login.decode() == user
              and data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=data if ok else None)

    def factory():
        if user is None:
            return SMTP(Sink(folder), hostname="sink.test")
        return SMTP(Sink(folder), hostname="sink.test", authenticator=authenticator,
                    auth_required=True, auth_require_tls=False)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", port,
                                                        reuse_address=True))
    print("port %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
