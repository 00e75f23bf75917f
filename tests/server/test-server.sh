#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests on the server engine: its own folder under /tmp,
# listening on a Unix socket in that folder only (no TCP port), trusted only there.
#   test-server.sh start BUILD_DIR   starts it; writes the connection string to BUILD_DIR/test-server.conn
#   test-server.sh stop BUILD_DIR    stops it and removes its folder
set -euo pipefail
action=$1
record=$2/test-server.conn

stop() {
  [ -f "$record.dir" ] || return 0
  local dir
  dir=$(cat "$record.dir")
  if [ -d "$dir/data" ]; then
    as_owner "$dir" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir" "$record" "$record.dir"
}

# initdb refuses to run as root: then the server runs as the postgres user the package made.
as_owner() {
  local dir=$1
  shift
  if [ "$(id -u)" = 0 ]; then
    (cd "$dir" && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bindir" ]; then
  echo "PostgreSQL is not installed (bash scripts/deps.sh installs it)." >&2
  exit 1
fi

case "$action" in
start)
  stop
  dir=$(mktemp -d /tmp/tovan-pg.XXXXXX)
  echo "$dir" >"$record.dir"
  [ "$(id -u)" = 0 ] && chown postgres "$dir"
  as_owner "$dir" "$bindir/initdb" -D "$dir/data" -U tovan --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  # fsync off: a test server's data outlives nothing
  as_owner "$dir" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c max_connections=200" start >/dev/null
  echo "host=$dir user=tovan dbname=postgres" >"$record"
  ;;
stop) stop ;;
*)
  echo "usage: test-server.sh start|stop BUILD_DIR" >&2
  exit 2
  ;;
esac
