#!/usr/bin/python3
"""Two quorvale-server processes on one database count against one set of limits.

  shared_limits_test.py SERVER_EXE ASSETS_DIR sqlite       both on one SQLite file
  shared_limits_test.py SERVER_EXE ASSETS_DIR postgresql   both on one PostgreSQL database,
                                                           made for the test on the cluster
                                                           QUORVALE_TEST_PG names

Wrong passwords for one account are sent to the two servers in turn: the account locks after
the limit's number of failures in all, whichever server counted them, and both servers then
refuse it, the right password included.
"""

import http.client
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

TITLE = "QRV1"
FAILURES_ALLOWED = 10  # Limits::passwordFailuresPerAccount


class Server:
    def __init__(self, exe, assets, db, folder, name):
        self.log_path = os.path.join(folder, name + ".log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [exe, "serve", "--db", db, "--listen", "127.0.0.1:0", "--password-cost", "min",
             "--assets", assets, "--db-connections", "3", "--no-request-log"],
            stdout=subprocess.PIPE, stderr=self.log)
        line = self.process.stdout.readline().decode()
        if not line.startswith("listening on "):
            self.stop()
            raise AssertionError("%s did not start: %r\n%s" % (name, line, self.read_log()))
        self.port = int(line.rsplit(":", 1)[1])

    def call(self, operation, body):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        try:
            connection.request("POST", "/Client/" + operation, json.dumps(body),
                               {"Content-Type": "application/json"})
            answer = connection.getresponse()
            return answer.status, json.loads(answer.read() or b"{}")
        finally:
            connection.close()

    def read_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=30)
        self.log.close()


def pg_database():
    """A database of its own on the test cluster: (url, drop)."""
    cluster = os.environ.get("QUORVALE_TEST_PG", "")
    if not cluster:
        raise SystemExit("QUORVALE_TEST_PG is not set: run under scripts/with-postgres")
    name = "quorvale_shared_%d" % random.randrange(10**12)
    subprocess.run(["psql", cluster, "-qAtc", "CREATE DATABASE " + name], check=True)
    url = cluster[:cluster.rindex("/") + 1] + name

    def drop():
        subprocess.run(["psql", cluster, "-qAtc", "DROP DATABASE IF EXISTS %s WITH (FORCE)" % name],
                       check=False)
    return url, drop


def main():
    exe, assets, kind = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="quorvale-shared-limits-")
    drop = None
    servers = []
    try:
        if kind == "postgresql":
            db, drop = pg_database()
        else:
            db = os.path.join(folder, "backend.db")
        servers.append(Server(exe, assets, db, folder, "first"))
        servers.append(Server(exe, assets, db, folder, "second"))

        email, password = "ann@example.com", "right-password"
        status, answer = servers[0].call("RegisterPlayFabUser", {
            "TitleId": TITLE, "Email": email, "Password": password, "Username": "ann"})
        assert status == 200, answer
        # Signed in on the other server: the account is in the one database.
        status, answer = servers[1].call("LoginWithEmailAddress", {
            "TitleId": TITLE, "Email": email, "Password": password})
        assert status == 200, answer

        for attempt in range(FAILURES_ALLOWED):
            status, answer = servers[attempt % 2].call("LoginWithEmailAddress", {
                "TitleId": TITLE, "Email": email, "Password": "guess-%d" % attempt})
            assert status == 400 and answer.get("error") == "InvalidEmailOrPassword", \
                (attempt, status, answer)
        # Each server saw only half the failures; both refuse now, the right password too.
        for server in servers:
            status, answer = server.call("LoginWithEmailAddress", {
                "TitleId": TITLE, "Email": email, "Password": password})
            assert status == 429, (status, answer)
            assert answer.get("retryAfterSeconds", 0) > 0, answer
        print("the account locked after %d failures spread over two servers on %s"
              % (FAILURES_ALLOWED, kind))
    except BaseException:
        for server in servers:
            sys.stderr.write(server.read_log())
        raise
    finally:
        for server in servers:
            server.stop()
        if drop:
            drop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
