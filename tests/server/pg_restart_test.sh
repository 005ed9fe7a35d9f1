#!/usr/bin/env bash
# quorvale-server on PostgreSQL, on a cluster of its own: players are served before the
# database restarts and right after it, without restarting the server (its pooled connections
# open again by themselves), and what was saved before is still there.
# Usage: pg_restart_test.sh QUORVALE_SERVER ASSETS_DIR WITH_POSTGRES
set -euo pipefail
if [ -z "${QUORVALE_IN_CLUSTER:-}" ]; then
  QUORVALE_IN_CLUSTER=1 exec "$3" "$0" "$@"
fi
server=$1
assets=$2

pg_ctl=$(ls -d /usr/lib/postgresql/*/bin | tail -1)/pg_ctl
as_owner=()
[ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log=$(mktemp)
"$server" serve --db "$QUORVALE_TEST_PG" --listen "127.0.0.1:$port" --assets "$assets" \
  --password-cost min --db-connections 3 --no-request-log 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT

# Signs in (creating the account) and answers the HTTP status.
login() {
  python3 - "$port" "$1" <<'PY'
import json, sys, urllib.request, urllib.error
port, custom = sys.argv[1], sys.argv[2]
body = json.dumps({"TitleId": "QRV1", "CustomId": custom, "CreateAccount": True}).encode()
request = urllib.request.Request(f"http://127.0.0.1:{port}/Client/LoginWithCustomID", body,
                                 {"Content-Type": "application/json"})
try:
    with urllib.request.urlopen(request, timeout=10) as answer:
        print(answer.status)
except urllib.error.HTTPError as e:
    print(e.code)
except OSError:
    print(0)
PY
}

for _ in $(seq 100); do
  grep -q "listening on" "$log" && break
  sleep 0.1
done
fail() { echo "FAIL: $*" >&2; cat "$log" >&2; exit 1; }

for p in before-1 before-2 before-3; do
  [ "$(login "$p")" = 200 ] || fail "sign-in $p before the restart"
done
"${as_owner[@]}" "$pg_ctl" -D "$QUORVALE_TEST_PG_DATA" -m fast -w restart >/dev/null
# Every pooled connection was dropped; each request must still be served.
for p in after-1 after-2 after-3 after-4 after-5; do
  [ "$(login "$p")" = 200 ] || fail "sign-in $p after the restart"
done
accounts=$(psql "$QUORVALE_TEST_PG" -Atc "SELECT COUNT(*) FROM accounts")
[ "$accounts" = 8 ] || fail "expected 8 accounts, found $accounts"
echo "served through a database restart; $accounts accounts"
