#!/usr/bin/env bash
# Stops the demo Firebird server that start-server.sh started: ends its
# guardian, which takes the server down with it, and waits until both are
# gone and 127.0.0.1:3050 is closed. With no server running it says so.
# The private test server (test-server.sh) is never touched.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
FB_SCRIPT=stop-server
# shellcheck source=lib-firebird.sh
. "$HERE/lib-firebird.sh"
fb_clean_env

HOST=127.0.0.1
PORT=3050
WAIT_SECONDS=30

[ "$(id -u)" -eq 0 ] || fb_die "execute como root: o servidor roda como o usuário firebird."

# The server the guardian runs; only trusted when it is the guardian's child,
# since a stale PID may by now belong to another process, even another server.
server_of() {
  local guardian=$1 spid
  spid=$(fb_read_pid_file "$FB_DEMO_PID_FILE") || return 1
  fb_pid_alive "$spid" && [ "$(fb_pid_ppid "$spid")" = "$guardian" ] || return 1
  printf '%s\n' "$spid"
}

if ! guardian=$(fb_demo_guardian_pid); then
  if fb_port_open "$HOST" "$PORT"; then
    fb_die "nenhum guardião iniciado por start-server.sh roda, mas $HOST:$PORT aceita conexões; esse servidor não foi iniciado por estes scripts e não foi parado."
  fi
  if [ -e "$FB_DEMO_PID_FILE" ]; then
    rm -f "$FB_DEMO_PID_FILE"
    fb_say "no server running (stale $FB_DEMO_PID_FILE removed)"
  else
    fb_say "no server running"
  fi
  exit 0
fi

server=$(server_of "$guardian") || server=""
kill -TERM "$guardian" 2>/dev/null || true
# shellcheck disable=SC2086
fb_wait_pids_gone "$WAIT_SECONDS" "$guardian" $server \
  || fb_die "o servidor não terminou em $WAIT_SECONDS s (guardião PID $guardian${server:+, servidor PID $server}); tente de novo ou use kill -KILL nesses PIDs."
fb_wait_port_closed "$HOST" "$PORT" 10 \
  || fb_die "o servidor terminou, mas $HOST:$PORT ainda aceita conexões; outro processo usa a porta."
rm -f "$FB_DEMO_PID_FILE"
fb_say "server stopped (guardian PID $guardian${server:+, server PID $server})"
