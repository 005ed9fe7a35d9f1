#!/usr/bin/python3
"""The sample deployment (deploy/local-cluster: HAProxy, three servers, PostgreSQL) under faults.

  balancer_fault_test.py SERVER_EXE REPO_DIR

Clients save 4 KiB records through the balancer throughout. One server process is killed with
SIGKILL: the balancer takes it out within its health-check interval and sends it nothing more,
the clients see at most the requests in flight fail, and once the process is started again
the balancer brings it back. Then PostgreSQL restarts under the servers: they reconnect by
themselves and the saves go on. At the end every key holds, byte for byte, the value last
acknowledged for it (or one of a later save that failed, which may have been stored).
"""

import hashlib
import http.client
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

TITLE = "QRV1"
CLIENTS = 8
# One player a client, saving over the same keys (under the service's 100 a player): the
# accounts one address may make are limited, and every client comes through the balancer.
KEYS = 90
RECORD_BYTES = 4096
# The balancer's check: every 500 ms, down after 2 failures (deploy/haproxy.cfg); a killed
# process refuses the check at once. Half a second more for the machine's load.
DOWN_WITHIN_SECONDS = 0.5 * 2 + 0.5 + 1.0


class Cluster:
    def __init__(self, script, server, folder):
        self.script = script
        self.folder = os.path.join(folder, "cluster")
        self.env = dict(os.environ, QUORVALE_SERVER=server,
                        QUORVALE_SERVER_FLAGS="--password-cost min --no-request-log")
        subprocess.run([script, "start", self.folder, "--no-fsync"], check=True, env=self.env,
                       stdout=subprocess.DEVNULL)
        self.settings = {}
        with open(os.path.join(self.folder, "cluster.env")) as f:
            for line in f:
                name, _, value = line.strip().partition("=")
                self.settings[name] = value.strip('"')
        self.port = int(self.settings["QUORVALE_FRONT_PORT"])

    def run(self, *args):
        subprocess.run([self.script, *args], check=True, env=self.env, stdout=subprocess.DEVNULL)

    def server_pid(self, i):
        with open(os.path.join(self.folder, "server-%d.pid" % i)) as f:
            return int(f.read())

    def stats(self):
        """HAProxy's view of each server: name -> (status, requests answered 2xx)."""
        with socket.socket(socket.AF_UNIX) as s:
            s.connect(os.path.join(self.folder, "haproxy.sock"))
            s.sendall(b"show stat\n")
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        lines = data.decode().splitlines()
        header = lines[0].lstrip("# ").split(",")
        column = {name: i for i, name in enumerate(header)}
        answer = {}
        for line in lines[1:]:
            fields = line.split(",")
            if len(fields) < len(header) or fields[0] != "servers":
                continue
            answer[fields[1]] = (fields[column["status"]],
                                 int(fields[column["hrsp_2xx"]] or 0))
        return answer

    def wait_for(self, server, status, seconds):
        """Seconds until the balancer shows `server` in `status`; None if it did not in time."""
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            if self.stats().get(server, ("", 0))[0].startswith(status):
                return time.monotonic() - start
            time.sleep(0.02)
        return None

    def sql(self, query):
        return subprocess.run(["psql", self.settings["QUORVALE_PG_URL"], "-qAtF", "\t", "-c",
                               query], check=True, capture_output=True, text=True).stdout

    def stop(self):
        subprocess.run([self.script, "stop", self.folder], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def logs(self):
        text = ""
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log"):
                with open(os.path.join(self.folder, name), errors="replace") as f:
                    lines = [l for l in f.read().splitlines() if "shutting down" not in l
                             and "Connection refused" not in l and "starting up" not in l]
                    text += "== %s\n%s\n" % (name, "\n".join(lines[-12:]))
        return text


class Client(threading.Thread):
    """Saves records as fast as the service takes them, each a new value."""

    def __init__(self, port, number, running):
        super().__init__(daemon=True)
        self.port = port
        self.number = number
        self.running = running
        self.connection = None
        self.acknowledged = 0
        self.last = {}          # (player id, key) -> md5 of the last acknowledged value
        self.unanswered = {}    # (player id, key) -> md5s of failed saves since
        self.failures = []      # monotonic time of each failed save
        self.reasons = []       # (status, error) of each failed save
        self.saves = 0

    def call(self, operation, body, ticket=""):
        if self.connection is None:
            self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Content-Type": "application/json"}
        if ticket:
            headers["X-Authorization"] = ticket
        try:
            self.connection.request("POST", "/Client/" + operation, json.dumps(body), headers)
            answer = self.connection.getresponse()
            payload = answer.read()
            if answer.getheader("Connection", "").lower() == "close":
                self.connection.close()
                self.connection = None
        except (OSError, http.client.HTTPException) as e:
            self.connection.close()
            self.connection = None
            return 0, {"error": type(e).__name__}
        try:
            return answer.status, json.loads(payload) if payload else {}
        except ValueError:  # the balancer's own page, e.g. its 503 while no server is up
            return answer.status, {}

    def sign_in(self):
        while self.running.is_set():
            status, answer = self.call("LoginWithCustomID", {
                "TitleId": TITLE, "CustomId": "client-%d" % self.number, "CreateAccount": True})
            if status == 200:
                return answer["data"]["PlayFabId"], answer["data"]["SessionTicket"]
            self.failures.append(time.monotonic())
            self.reasons.append((status, answer.get("error", ""), time.monotonic()))
            time.sleep(0.05)
        return None, None

    def run(self):
        player, ticket = self.sign_in()
        while self.running.is_set():
            name = "r%d" % (self.saves % KEYS)
            value = ("%s:%s:%d:" % (player, name, self.saves)).ljust(RECORD_BYTES, "x")
            digest = hashlib.md5(value.encode()).hexdigest()
            self.saves += 1
            status, answer = self.call("UpdateUserData", {"Data": {name: value}}, ticket)
            if status == 200 and answer.get("code") == 200:
                self.acknowledged += 1
                self.last[(player, name)] = digest
                self.unanswered[(player, name)] = set()
            else:
                # It may or may not have been stored: the database holds the last
                # acknowledged value or one of these.
                self.unanswered.setdefault((player, name), set()).add(digest)
                self.failures.append(time.monotonic())
                self.reasons.append((status, answer.get("error", ""), time.monotonic()))
                time.sleep(0.05)  # as the game waits before it tries again

    def lost(self, stored):
        """The keys whose stored value is neither the last acknowledged one nor a later try."""
        return [key for key, digest in self.last.items()
                if stored.get(key) != digest and stored.get(key) not in self.unanswered[key]]


def main():
    server, repo = sys.argv[1:3]
    folder = tempfile.mkdtemp(prefix="quorvale-balancer-fault-")
    os.chmod(folder, 0o711)  # PostgreSQL's own user passes through to its folder
    cluster = None
    running = threading.Event()
    clients = []
    try:
        cluster = Cluster(os.path.join(repo, "deploy", "local-cluster"), server, folder)
        running.set()
        clients = [Client(cluster.port, n, running) for n in range(CLIENTS)]
        for client in clients:
            client.start()

        def acknowledged():
            return sum(c.acknowledged for c in clients)

        def failures_since(moment):
            return sum(1 for c in clients for t in c.failures if t >= moment)

        time.sleep(1.0)
        assert acknowledged() > 0, "no save went through before the fault"
        assert failures_since(0) == 0, "saves failed before any fault"

        # A server dies without a word.
        killed_at = time.monotonic()
        os.kill(cluster.server_pid(2), signal.SIGKILL)
        took = cluster.wait_for("s2", "DOWN", 10)
        assert took is not None, "the balancer never took the killed server out"
        assert took <= DOWN_WITHIN_SECONDS, "taken out after %.2f s" % took
        down_at = time.monotonic()
        answered_by_dead = cluster.stats()["s2"][1]
        in_flight_failures = failures_since(killed_at)
        assert in_flight_failures <= CLIENTS, \
            "%d saves failed; at most the %d in flight may" % (in_flight_failures, CLIENTS)
        before = acknowledged()
        time.sleep(0.7)
        assert acknowledged() > before, "the saves stopped with one server gone"
        assert failures_since(down_at) == 0, "saves failed after the balancer took it out"
        assert cluster.stats()["s2"][1] == answered_by_dead, "the dead server was sent requests"

        # Back again: the balancer sends it players once its checks pass.
        cluster.run("start-server", cluster.folder, "2")
        assert cluster.wait_for("s2", "UP", 10) is not None, "the restarted server stayed out"
        deadline = time.monotonic() + 5
        while cluster.stats()["s2"][1] == answered_by_dead and time.monotonic() < deadline:
            time.sleep(0.05)
        assert cluster.stats()["s2"][1] > answered_by_dead, "the restarted server got nothing"
        assert failures_since(down_at) == 0, "saves failed while the server came back: %s" % (
            [r[:2] for c in clients for r in c.reasons if r[2] >= down_at])

        # The database restarts under the servers: they reconnect by themselves. Meanwhile
        # every server fails its check, so the balancer answers 503 until they pass again.
        restarted_at = time.monotonic()
        cluster.run("restart-db", cluster.folder)
        # A check that failed during the restart may still take a server out for a moment:
        # two failed checks are done within a second of it, two good ones a second after.
        time.sleep(1.5)
        for name in ("s1", "s2", "s3"):
            assert cluster.wait_for(name, "UP", 10) is not None, \
                "%s stayed out after the database restart" % name
        back_at = time.monotonic()
        before = acknowledged()
        time.sleep(0.7)
        assert acknowledged() > before, "no save went through after the database restart"
        late = failures_since(back_at)
        assert late == 0, "%d saves failed once the servers were back: %s" % (
            late, [r[:2] for c in clients for r in c.reasons if r[2] >= back_at])
        during_restart = failures_since(restarted_at)

        running.clear()
        for client in clients:
            client.join(timeout=20)

        stored = {}
        for line in cluster.sql("SELECT player_id, key, md5(value) FROM user_data").splitlines():
            player, key, digest = line.split("\t")
            stored[(player, key)] = digest
        missing = [key for c in clients for key in c.lost(stored)]
        assert not missing, "%d acknowledged saves are not in the database, e.g. %s" % (
            len(missing), missing[:3])
        print("%d saves acknowledged and stored; %d failed in flight at the kill, taken out in "
              "%.2f s; %d failed (each retried after 50 ms) while the database restarted"
              % (acknowledged(), in_flight_failures, took, during_restart))
    except BaseException:
        running.clear()
        if cluster is not None:
            sys.stderr.write(cluster.logs())
        raise
    finally:
        running.clear()
        if cluster is not None:
            cluster.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
