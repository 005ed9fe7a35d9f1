#!/usr/bin/python3
"""What an operator of quorvale-server reads, checked against a real server process.

  operator_test.py SERVER_EXE ASSETS_DIR scrape   /metrics scraped during a load run: parsed by
                                                  prometheus_client's parser, counters exactly
                                                  the requests sent, latencies plausible
  operator_test.py SERVER_EXE ASSETS_DIR log      the log of a run with secrets and hostile
                                                  input: one JSON object a line, the request id
                                                  of the answers, and none of the secrets
  operator_test.py SERVER_EXE ASSETS_DIR pgstore  on PostgreSQL (a database of its own on the
                                                  cluster QUORVALE_TEST_PG names): the pool's
                                                  waits and size, and a conflict run again or
                                                  given up, as /metrics shows them

Runs with Debian's python3 and python3-prometheus-client (scripts/bootstrap installs both).
"""

import collections
import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

from prometheus_client.parser import text_string_to_metric_families

TITLE = "QRV1"


class Server:
    """quorvale-server serve on free loopback ports, its log in a file of the temp folder."""

    def __init__(self, exe, assets, folder, *extra, db=None):
        self.folder = folder
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen(
            [exe, "serve", "--db", db or os.path.join(folder, "backend.db"), "--listen",
             "127.0.0.1:0", "--admin-listen", "127.0.0.1:0", "--password-cost", "min",
             "--assets", assets, "--history-interval", "0.1", *extra],
            stdout=subprocess.PIPE, stderr=self.log)
        self.port = self._port("listening on ")
        self.admin_port = self._port("admin listening on ")

    def _port(self, prefix):
        line = self.process.stdout.readline().decode()
        if not line.startswith(prefix):
            self.stop()
            raise AssertionError("expected %r, the server said %r" % (prefix, line))
        return int(line.rsplit(":", 1)[1])

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=60)
        self.log.close()

    def lines(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8").splitlines()


class Client:
    """One keep-alive connection to the API."""

    def __init__(self, port):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)

    def call(self, operation, body, ticket=None, raw=None, headers=None):
        sent = dict(headers or {})
        sent["Content-Type"] = "application/json"
        if ticket:
            sent["X-Authorization"] = ticket
        payload = (raw if raw is not None else json.dumps(body)).encode("utf-8")
        self.connection.request("POST", "/Client/" + operation, payload, sent)
        response = self.connection.getresponse()
        answer = response.read()
        return response.status, json.loads(answer), response.getheader("X-Request-Id")

    def get(self, path):
        self.connection.request("GET", path)
        response = self.connection.getresponse()
        return response.status, response.read().decode("utf-8")


def admin_get(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    connection.request("GET", path)
    response = connection.getresponse()
    body = response.read().decode()
    connection.close()
    return response.status, response.getheader("Content-Type"), body


def scrape(port):
    """The samples of /metrics, as prometheus_client parses them: {(name, labels): value}."""
    status, content_type, text = admin_get(port, "/metrics")
    assert status == 200, status
    assert content_type.startswith("text/plain; version=0.0.4"), content_type
    samples = {}
    types = {}
    for family in text_string_to_metric_families(text):
        types[family.name] = family.type
        for sample in family.samples:
            samples[(sample.name, tuple(sorted(sample.labels.items())))] = sample.value
    return samples, types


def requests_of(samples):
    counts = collections.Counter()
    for (name, labels), value in samples.items():
        if name == "quorvale_requests_total":
            labels = dict(labels)
            counts[(labels["operation"], labels["status"])] += int(value)
    return counts


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def test_scrape(exe, assets, folder):
    server = Server(exe, assets, folder)
    try:
        clients = 8
        rounds = 120
        sent = collections.Counter()
        refusals = collections.Counter()
        lock = threading.Lock()
        errors = []

        def player(index):
            try:
                client = Client(server.port)
                mine = collections.Counter()
                status, answer, _ = client.call(
                    "LoginWithCustomID",
                    {"TitleId": TITLE, "CustomId": "load-%d" % index, "CreateAccount": True})
                check(status == 200, answer)
                mine[("LoginWithCustomID", "200")] += 1
                ticket = answer["data"]["SessionTicket"]
                for i in range(rounds):
                    record = {"Data": {"SaveData": "r%d-%d" % (index, i) * 50}}
                    cases = [("UpdateUserData", record, ticket, 200),
                             ("GetUserData", {"Keys": ["SaveData"]}, ticket, 200),
                             ("GetTime", {}, ticket, 200)]
                    if i % 10 == 0:
                        cases.append(("GetTime", {}, None, 401))
                        cases.append(("NoSuchOperation", {}, ticket, 404))
                        cases.append(("LoginWithCustomID",
                                      {"TitleId": "ELSE", "CustomId": "x"}, None, 400))
                    for operation, body, who, expected in cases:
                        status, answer, _ = client.call(operation, body, who)
                        check(status == expected, (operation, status, answer))
                        label = "unknown" if operation == "NoSuchOperation" else operation
                        mine[(label, str(status))] += 1
                    if i % 10 == 5:
                        # A load balancer's probes on the players' port: answered, and
                        # neither counted nor logged as players' requests.
                        for probe in ("/healthz", "/readyz"):
                            status, text = client.get(probe)
                            check(status == 200, (probe, status, text))
                with lock:
                    sent.update(mine)
                    refusals["InvalidTitleId"] += rounds // 10
            except Exception as e:  # reported by the main thread
                errors.append(repr(e))

        threads = [threading.Thread(target=player, args=(i,)) for i in range(clients)]
        for t in threads:
            t.start()
        # Scrapes while the load runs: every one parses, and no counter ever goes back.
        during = 0
        last = collections.Counter()
        while any(t.is_alive() for t in threads):
            samples, types = scrape(server.admin_port)
            now = requests_of(samples)
            for key, value in last.items():
                check(now[key] >= value, "%s went back from %d to %d" % (key, value, now[key]))
            last = now
            during += 1
        for t in threads:
            t.join()
        check(not errors, errors)
        check(during >= 2, "only %d scrapes happened during the load" % during)

        # The front counts a request once its answer is written; the last few may still be on
        # their way when the clients finish, so a scrape is repeated until they are in.
        expected_total = sum(sent.values())
        for _ in range(200):
            samples, types = scrape(server.admin_port)
            counts = requests_of(samples)
            if sum(counts.values()) >= expected_total:
                break
        counts = +counts
        check(counts == +sent, "counted %s\nsent    %s" % (sorted(counts.items()),
                                                          sorted(sent.items())))
        check(types["quorvale_requests"] == "counter", types)
        check(types["quorvale_request_duration_seconds"] == "histogram", types)

        per_operation = collections.Counter()
        for (operation, status), n in sent.items():
            per_operation[operation] += n
        for operation, n in per_operation.items():
            key = (("operation", operation),)
            count = samples[("quorvale_request_duration_seconds_count", key)]
            total = samples[("quorvale_request_duration_seconds_sum", key)]
            check(count == n, (operation, count, n))
            check(0 < total / count < 5, (operation, "mean latency", total / count))
            buckets = sorted((float(dict(labels)["le"]), value)
                             for (name, labels), value in samples.items()
                             if name == "quorvale_request_duration_seconds_bucket"
                             and dict(labels)["operation"] == operation)
            values = [v for _, v in buckets]
            check(values == sorted(values), (operation, "buckets not cumulative", buckets))
            check(buckets[-1] == (float("inf"), n), (operation, buckets[-1]))

        for reason, n in refusals.items():
            value = samples[("quorvale_signin_refusals_total", (("reason", reason),))]
            check(value == n, (reason, value, n))
        check(samples[("quorvale_connections_total", ())] >= clients, samples)
        open_now = samples[("quorvale_open_connections", ())]
        check(0 <= open_now <= clients + 2, open_now)
        check(samples[("quorvale_database_bytes", ())] > 0, "no database size")
        check(samples[("quorvale_group_commit_batch_size_count", ())] > 0, "no group commits")
        writes = samples[("quorvale_group_commit_batch_size_sum", ())]
        check(writes >= sent[("UpdateUserData", "200")], ("writes committed", writes))
        for state in ("queued", "sent", "acknowledged"):
            check(("quorvale_pushed_changes", (("state", state),)) in samples, state)

        status, _, body = admin_get(server.admin_port, "/healthz")
        check(status == 200, body)
        status, _, body = admin_get(server.admin_port, "/readyz")
        check(status == 200 and json.loads(body)["status"] == "ready", body)
        # The players' listener serves none of the operator's routes.
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
        connection.request("GET", "/metrics")
        response = connection.getresponse()
        check(response.status == 404, response.status)
        response.read()
        print("scrape: %d requests counted exactly; %d scrapes during the load"
              % (expected_total, during))
    finally:
        server.stop()


def test_log(exe, assets, folder):
    server = Server(exe, assets, folder)
    secrets = []
    hostile = ['"}\n{"level":"forged","msg":"', "<script>alert('x')</script>",
               "'; DROP TABLE accounts; --", "\u202eevil", "\x1b[31mred"]
    try:
        client = Client(server.port)
        password = "Correct-Horse-%d" % os.getpid()
        secrets.append(password)
        status, answer, request_id = client.call(
            "RegisterPlayFabUser", {"TitleId": TITLE, "Email": "op@example.com",
                                    "Password": password, "Username": "operator1"})
        check(status == 200, answer)
        ticket = answer["data"]["SessionTicket"]
        secrets.append(ticket)
        check(request_id, "no X-Request-Id on the answer")
        answered = [(request_id, "RegisterPlayFabUser", 200)]

        status, answer, request_id = client.call(
            "LoginWithEmailAddress", {"TitleId": TITLE, "Email": "op@example.com",
                                      "Password": password + "-wrong"})
        check(status >= 400, answer)
        secrets.append(password + "-wrong")
        answered.append((request_id, "LoginWithEmailAddress", status))

        status, answer, _ = client.call(
            "LoginWithEmailAddress",
            {"TitleId": TITLE, "Email": "op@example.com", "Password": password})
        check(status == 200, answer)
        secrets.append(answer["data"]["SessionTicket"])

        # The recovery mail's code, read from the outbox as an operator would.
        status, answer, _ = client.call("SendAccountRecoveryEmail",
                                        {"TitleId": TITLE, "Email": "op@example.com"})
        check(status == 200, answer)
        outbox = subprocess.run([exe, "admin", "--db", os.path.join(folder, "backend.db"),
                                 "outbox", "--limit", "1"], capture_output=True, check=True)
        mail = json.loads(outbox.stdout.decode().splitlines()[0])
        codes = [word.strip(".,:;") for word in mail["body"].split() if len(word) >= 32]
        check(codes, "no code in the recovery mail: %r" % mail["body"])
        secrets.extend(codes)
        status, answer, _ = client.call("ResetPassword", {"Token": codes[-1],
                                                          "Password": password + "-new"})
        check(status == 200, answer)
        secrets.append(password + "-new")

        for payload in hostile:
            status, answer, request_id = client.call(
                "UpdateUserData", {"Data": {"SaveData": payload}}, ticket="bogus-" + payload.encode().hex()[:8],
                headers={"X-Forwarded-For": payload.encode("unicode_escape").decode()[:60]})
            answered.append((request_id, "UpdateUserData", status))
            client.call("ExecuteCloudScript", {"FunctionName": payload}, ticket=ticket)
            client.call("GetTime", None, raw=payload)
        # The reset ended the sessions; the new password signs in.
        status, answer, _ = client.call(
            "LoginWithEmailAddress",
            {"TitleId": TITLE, "Email": "op@example.com", "Password": password + "-new"})
        check(status == 200, answer)
        secrets.append(answer["data"]["SessionTicket"])
        status, answer, request_id = client.call("GetTime", {}, answer["data"]["SessionTicket"])
        answered.append((request_id, "GetTime", 200))
    finally:
        server.stop()

    lines = server.lines()
    check(lines, "the server logged nothing")
    objects = []
    for line in lines:
        try:
            objects.append(json.loads(line))
        except ValueError:
            raise AssertionError("not one JSON object: %r" % line)
        check(isinstance(objects[-1], dict), line)
        for field in ("time", "level", "msg"):
            check(field in objects[-1], (field, line))
    requests = {o["request_id"]: o for o in objects if o["msg"] == "request"}
    for request_id, operation, status in answered:
        check(request_id in requests, "no log line for request %s" % request_id)
        line = requests[request_id]
        check(line["operation"] == operation and line["status"] == status, line)
        check(line["latency_ms"] >= 0, line)
    whole = "\n".join(lines)
    for secret in secrets + hostile + [h[:12] for h in hostile]:
        check(secret not in whole, "the log holds %r" % secret)
    check(not any(o.get("level") == "forged" for o in objects), "a forged line")
    print("log: %d lines, every one JSON; %d secrets and %d hostile payloads absent"
          % (len(lines), len(secrets), len(hostile)))


class HeldLock:
    """A psql session of its own that updates a row in an open transaction, so that a server's
    transaction that writes the row waits for it, and fails to serialize once it commits."""

    def __init__(self, url, sql):
        self.process = subprocess.Popen(["psql", url, "-qAtX", "-v", "ON_ERROR_STOP=1"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.send("BEGIN;\n%s;\nSELECT 'held';" % sql)
        check(self.process.stdout.readline().strip() == "held", "psql did not take the lock")

    def send(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()

    def commit(self):
        self.send("COMMIT;")
        self.process.stdin.close()
        check(self.process.wait(timeout=30) == 0, "psql failed")


def psql(url, sql):
    return subprocess.run(["psql", url, "-qAtX", "-c", sql], check=True, capture_output=True,
                          text=True).stdout.strip()


def wait_for(condition, what, seconds=20):
    for _ in range(int(seconds / 0.02)):
        if condition():
            return
        threading.Event().wait(0.02)
    raise AssertionError("timed out waiting for " + what)


def conflicting_save(url, server, ticket):
    """A save of the player pool-0 while another session holds its data version's row, then
    commits: the save's transaction waits, then fails to serialize. Answers the save's reply
    and a scrape taken while it waited."""
    player_id = psql(url, "SELECT player_id FROM accounts WHERE custom_id = 'pool-0'")
    held = HeldLock(url, "UPDATE user_data_versions SET version = version + 1 "
                         "WHERE player_id = '%s'" % player_id)
    answer = {}

    def save():
        answer["reply"] = Client(server.port).call(
            "UpdateUserData", {"Data": {"SaveData": "conflict"}}, ticket)

    saving = threading.Thread(target=save)
    saving.start()
    wait_for(lambda: psql(url, "SELECT count(*) FROM pg_stat_activity WHERE "
                               "wait_event_type = 'Lock'") == "1", "the save to wait")
    during, _ = scrape(server.admin_port)
    held.commit()
    saving.join()
    return answer["reply"], during


def test_pgstore(exe, assets, folder):
    cluster = os.environ.get("QUORVALE_TEST_PG", "")
    check(cluster, "QUORVALE_TEST_PG is not set: run under scripts/with-postgres")
    name = "quorvale_operator_%d" % os.getpid()
    psql(cluster, "CREATE DATABASE " + name)
    url = cluster.rsplit("/", 1)[0] + "/" + name
    try:
        pool = 2
        server = Server(exe, assets, folder, "--db-connections", str(pool), db=url)
        try:
            # Eight players saving at once on two connections.
            clients, saves = 8, 15
            tickets, errors = [None] * clients, []

            def player(index):
                try:
                    client = Client(server.port)
                    status, answer, _ = client.call(
                        "LoginWithCustomID",
                        {"TitleId": TITLE, "CustomId": "pool-%d" % index, "CreateAccount": True})
                    check(status == 200, answer)
                    tickets[index] = answer["data"]["SessionTicket"]
                    for i in range(saves):
                        status, answer, _ = client.call(
                            "UpdateUserData", {"Data": {"SaveData": "s%d" % i * 100}},
                            tickets[index])
                        check(status == 200, answer)
                except Exception as e:  # reported by the main thread
                    errors.append(repr(e))

            threads = [threading.Thread(target=player, args=(i,)) for i in range(clients)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            check(not errors, errors)
            samples, types = scrape(server.admin_port)
            check(types["quorvale_db_pool_wait_seconds"] == "histogram", types)
            check(types["quorvale_db_retries"] == "counter", types)
            check(types["quorvale_db_retries_given_up"] == "counter", types)
            check(samples[("quorvale_db_pool_connections", ())] == pool, samples)
            # Each request borrowed a connection at least once (a sign-in or a save's write).
            borrows = samples[("quorvale_db_pool_wait_seconds_count", ())]
            check(borrows >= clients * (saves + 1), ("borrows", borrows))
            buckets = sorted((float(dict(labels)["le"]), value)
                             for (n, labels), value in samples.items()
                             if n == "quorvale_db_pool_wait_seconds_bucket")
            check([v for _, v in buckets] == sorted(v for _, v in buckets), buckets)
            check(buckets[-1] == (float("inf"), borrows), buckets[-1])
            check(samples[("quorvale_db_retries_given_up_total", ())] == 0, "gave up")
            retries_before = samples[("quorvale_db_retries_total", ())]

            (status, answer, _), during = conflicting_save(url, server, tickets[0])
            check(status == 200, ("the conflict was not run again", status, answer))
            check(during[("quorvale_db_pool_connections_in_use", ())] >= 1,
                  "the waiting save's connection is not counted in use")
            after, _ = scrape(server.admin_port)
            check(after[("quorvale_db_retries_total", ())] >= retries_before + 1, "no retry")
            check(after[("quorvale_db_retries_given_up_total", ())] == 0, "gave up")
            check(after[("quorvale_db_pool_connections_in_use", ())] <= pool, after)
        finally:
            server.stop()

        # With no time to run a conflict again, the same conflict fails the call, and is
        # counted as given up.
        server = Server(exe, assets, folder, "--db-retry-seconds", "0", db=url)
        try:
            status, answer, _ = Client(server.port).call(
                "LoginWithCustomID", {"TitleId": TITLE, "CustomId": "pool-0"})
            check(status == 200, answer)
            (status, answer, _), _ = conflicting_save(url, server, answer["data"]["SessionTicket"])
            check(status == 500, ("a given-up conflict answered", status, answer))
            after, _ = scrape(server.admin_port)
            check(after[("quorvale_db_retries_given_up_total", ())] == 1, after)
            check(after[("quorvale_db_retries_total", ())] == 0, after)
        finally:
            server.stop()
        print("pgstore: %d connections borrowed by %d players; a conflict run again, then one "
              "given up" % (borrows, clients))
    finally:
        psql(cluster, "DROP DATABASE IF EXISTS %s WITH (FORCE)" % name)


def main():
    exe, assets, which = sys.argv[1:4]
    folder = tempfile.mkdtemp(prefix="quorvale-operator-test-")
    try:
        {"scrape": test_scrape, "log": test_log, "pgstore": test_pgstore}[which](
            exe, assets, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
