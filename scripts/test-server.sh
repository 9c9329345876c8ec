#!/usr/bin/env bash
# A private Firebird server for the tests, apart from the demo one:
#   test-server.sh start DIR [PORT] builds DIR when needed and starts the server
#                                   on 127.0.0.1:PORT (already running: says so);
#                                   PORT defaults to $TEST_SERVER_PORT, else 3051
#   test-server.sh stop DIR         stops the server started from DIR
# Everything it uses lives in DIR: configuration, security database with
# SYSDBA's password, lock folder, PID file (DIR/firebird.pid), the server's
# own output (DIR/server.out) and the central database's file behind the alias
# C:\mirovant\dados\mirovant.bd. It never touches the demo server (port 3050,
# /var/lib/firebird, /tmp/firebird); only the engine's log is shared, as the
# package fixes its place (/var/log/firebird/firebird3.0.log).
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
FB_SCRIPT=test-server
# shellcheck source=lib-firebird.sh
. "$HERE/lib-firebird.sh"
fb_clean_env

HOST=127.0.0.1
WAIT_SECONDS=30

usage() {
  printf '%s\n' "uso: $0 start PASTA [PORTA] | $0 stop PASTA" >&2
  exit 64
}

# Prints DIR made absolute. DIR becomes a Firebird root and is written into
# configuration files, where a few characters would end the value.
checked_dir() {
  local dir
  [ -n "$1" ] || fb_die "informe a pasta do servidor de testes."
  dir=$(realpath -m -- "$1")
  case "$dir" in
    *'#'*|*$'\n'*|*$'\r'*|*'"'*|*"'"*)
      fb_die "a pasta '$dir' contém um caractere que os arquivos de configuração do Firebird não aceitam (#, aspas ou quebra de linha)." ;;
    /|/var/lib/firebird|/var/lib/firebird/*|/etc/firebird|/etc/firebird/*|/tmp/firebird|/tmp/firebird/*|/usr|/usr/*)
      fb_die "a pasta '$dir' é do sistema ou do servidor de demonstração; use uma pasta própria, por exemplo build/test-server." ;;
  esac
  printf '%s\n' "$dir"
}

# A Firebird server whose root is DIR: the one in DIR's PID file when that
# still is one (after a reboot the number may belong to anything, even the
# demo server), else any such process, for instance one whose start was cut
# short before its PID was written.
running_pid() {
  local dir=$1 pid
  if pid=$(fb_read_pid_file "$dir/firebird.pid") && is_dir_server "$pid" "$dir"; then
    printf '%s\n' "$pid"; return 0
  fi
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    if is_dir_server "$pid" "$dir"; then
      printf '%s\n' "$pid"; return 0
    fi
  done
  return 1
}

is_dir_server() {
  local pid=$1 dir=$2
  [ "$(fb_pid_comm "$pid")" = "$SERVER_COMM" ] && fb_pid_alive "$pid" \
    && fb_pid_has_env "$pid" "FIREBIRD=$dir"
}

# Names the private servers of other folders, typically one left behind by a
# build folder that has since been removed.
other_servers_hint() {
  local pid root list=""
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    [ "$(fb_pid_comm "$pid")" = "$SERVER_COMM" ] || continue
    root=$( { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null \
              | awk '/^FIREBIRD=/ { print substr($0, 10); exit }' || true)
    [ -n "$root" ] && list="$list PID $pid (pasta $root);"
  done
  [ -z "$list" ] || printf ' Servidores de teste em execução:%s' "${list%;}"
}

# A test server whose root folder is gone was left by a test program that
# died before it could stop it (its temporary folder went with it); it
# serves nobody and only holds its port. Ends such servers; says how many.
end_orphaned_servers() {
  local pid root ended=0
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    [ "$(fb_pid_comm "$pid")" = "$SERVER_COMM" ] || continue
    root=$( { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null \
              | awk '/^FIREBIRD=/ { print substr($0, 10); exit }' || true)
    [ -n "$root" ] && [ ! -d "$root" ] || continue
    kill -KILL "$pid" 2>/dev/null || continue
    fb_wait_pids_gone 10 "$pid" || true
    fb_say "ended server PID $pid, left behind with its folder $root gone"
    ended=$((ended + 1))
  done
  [ "$ended" -gt 0 ]
}

configured_port() {
  [ -f "$1/firebird.conf" ] && fb_conf_value "$1/firebird.conf" RemoteServicePort
}

# Embedded isql against DIR's own root and lock folder.
dir_isql() {
  local dir=$1
  shift
  FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" fb_isql_script "$@"
}

# say_step STATUS TEXT, STATUS as fb_write_if_changed returns it (0: changed).
say_step() {
  if [ "$1" -eq 0 ]; then fb_say "$2: done"; else fb_say "$2: already in place"; fi
}

build_dir() {
  local dir=$1 port=$2 pkg=$3 rc name

  mkdir -p "$dir" "$dir/lock"

  # A real copy: with a link the engine does not find the character sets
  # ("WIN1252 is not defined"). -L also copies fbintl.conf, a link into /etc.
  # Compared with the package's so that an upgraded engine gets its own.
  if [ -d "$dir/intl" ] && [ ! -L "$dir/intl" ] && diff -rq "$pkg/intl" "$dir/intl" >/dev/null 2>&1; then
    say_step 1 "intl/ copied"
  else
    rm -rf "$dir/intl" "$dir/intl.tmp"
    cp -RL "$pkg/intl" "$dir/intl.tmp"
    mv "$dir/intl.tmp" "$dir/intl"
    say_step 0 "intl/ copied"
  fi

  for name in plugins lib firebird.msg; do
    if [ -L "$dir/$name" ] && [ "$(readlink "$dir/$name")" = "$pkg/$name" ]; then
      say_step 1 "$name linked"
    else
      rm -rf "${dir:?}/$name"
      ln -s "$pkg/$name" "$dir/$name"
      say_step 0 "$name linked"
    fi
  done

  rc=0
  fb_write_if_changed "$dir/plugins.conf" <"$pkg/plugins.conf" || rc=$?
  say_step "$rc" "plugins.conf"

  rc=0
  fb_write_if_changed "$dir/firebird.conf" <<EOF || rc=$?
# Private server for the tests; written by scripts/test-server.sh.
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp256, Srp
UserManager = Srp
UdfAccess = None
EOF
  say_step "$rc" "firebird.conf (port $port)"

  rc=0
  fb_write_if_changed "$dir/databases.conf" <<EOF || rc=$?
# Private server for the tests; written by scripts/test-server.sh.
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
$FB_ALIAS_NAME = $dir/mirovant.fdb
EOF
  say_step "$rc" "databases.conf"

  # Built fresh from the package's own script, as its installer does, rather
  # than copied from the demo server's live file. The marker tells a finished
  # database from one a failed run left half done.
  if [ -f "$dir/security3.fdb" ] && [ -f "$dir/security3.ready" ]; then
    say_step 1 "security3.fdb with SYSDBA password (Srp)"
  else
    rm -f "$dir/security3.fdb" "$dir/security3.ready"
    dir_isql "$dir" "" <<EOF \
      || fb_die "não foi possível criar $dir/security3.fdb (saída do isql-fb acima)."
create database '$dir/security3.fdb';
input '$SECURITY_SQL';
EOF
    FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" fb_set_sysdba_password "$dir/security3.fdb" \
      || fb_die "não foi possível definir a senha de SYSDBA em $dir/security3.fdb (saída do isql-fb acima)."
    : >"$dir/security3.ready"
    say_step 0 "security3.fdb with SYSDBA password (Srp)"
  fi
}

# The engine writes its log to the package's fixed log folder whatever its
# root; what the server prints itself goes to DIR/server.out.
SERVER_LOG=/var/log/firebird/firebird3.0.log

file_size() {
  stat -c %s "$1" 2>/dev/null || echo 0
}

# What the two logs gained since the sizes given: the engine's log is shared
# with every other Firebird on the machine and server.out keeps earlier runs.
show_logs() {
  local dir=$1 out_from=$2 log_from=$3 log from
  for log in "$dir/server.out" "$SERVER_LOG"; do
    if [ "$log" = "$SERVER_LOG" ]; then from=$log_from; else from=$out_from; fi
    if [ -r "$log" ] && [ "$(file_size "$log")" -gt "$from" ]; then
      printf '%s\n' "--- linhas novas de $log desde o início ---" >&2
      tail -c +"$((from + 1))" "$log" | tail -n 30 >&2 || true
    fi
  done
}

start() {
  local dir=$1 port=$2 pkg pid old_port rc=0
  { [[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1024 ] && [ "$port" -le 65535 ]; } \
    || fb_die "porta inválida: '$port'; use um número de 1024 a 65535."
  port=$((10#$port))
  [ "$port" -ne 3050 ] || fb_die "a porta 3050 é do servidor de demonstração; use outra (por exemplo 3051)."

  if pid=$(running_pid "$dir"); then
    old_port=$(configured_port "$dir")
    [ "$old_port" = "$port" ] \
      || fb_die "o servidor de $dir já roda na porta $old_port (PID $pid); pare-o antes de usar a porta $port."
    fb_wait_port_open "$HOST" "$port" 10 "$pid" \
      || fb_die "o servidor de $dir roda (PID $pid), mas $HOST:$port não aceita conexões; pare-o com '$0 stop $dir' e inicie de novo."
    [ "$(fb_read_pid_file "$dir/firebird.pid" || true)" = "$pid" ] \
      || printf '%s\n' "$pid" >"$dir/firebird.pid"
    fb_say "server: already running on $HOST:$port (PID $pid)"
    return 0
  fi
  rm -f "$dir/firebird.pid"
  if fb_port_open "$HOST" "$port" && end_orphaned_servers; then
    fb_wait_port_closed "$HOST" "$port" 10 || true
  fi
  if fb_port_open "$HOST" "$port"; then
    fb_die "a porta $HOST:$port já está em uso por outro processo; pare-o ou escolha outra porta.$(other_servers_hint)"
  fi

  pkg=$(fb_package_root) \
    || fb_die "arquivos do Firebird não encontrados (plugins/libEngine12.so); instale os pacotes com scripts/install-packages.sh."
  [ -x "$FB_SERVER_BIN" ] \
    || fb_die "servidor Firebird ausente ($FB_SERVER_BIN); instale os pacotes com scripts/install-packages.sh."
  [ -f "$SECURITY_SQL" ] \
    || fb_die "script do banco de segurança ausente ($SECURITY_SQL); reinstale o pacote firebird3.0-server."
  build_dir "$dir" "$port" "$pkg"

  # A session of its own: the server outlives this script and CTest, and
  # keeps none of their terminals or pipes.
  local launched tries=100 out_from log_from
  out_from=$(file_size "$dir/server.out")
  log_from=$(file_size "$SERVER_LOG")
  ( cd "$dir" && FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" \
      exec setsid "$FB_SERVER_BIN" ) </dev/null >>"$dir/server.out" 2>&1 &
  launched=$!
  printf '%s\n' "$launched" >"$dir/firebird.pid"

  # setsid forks when it cannot make a session in place; the server is then
  # found by its root rather than by the PID just launched.
  pid=""
  while :; do
    if fb_port_open "$HOST" "$port" && pid=$(running_pid "$dir"); then
      break
    fi
    if ! fb_pid_alive "$launched" && ! running_pid "$dir" >/dev/null; then
      rc=2; break
    fi
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { rc=1; break; }
    sleep 0.1
  done
  if [ "$rc" -ne 0 ]; then
    # A server that does not answer is of no use to the tests; ending it
    # lets the next start begin afresh.
    if [ "$rc" -eq 1 ]; then
      pid=$(running_pid "$dir") || pid=$launched
      kill -TERM "$pid" 2>/dev/null || true
      fb_wait_pids_gone 10 "$pid" || kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/firebird.pid"
    show_logs "$dir" "$out_from" "$log_from"
    [ "$rc" -eq 2 ] || fb_die "o servidor de testes não passou a aceitar conexões em $HOST:$port em 10 s e foi encerrado; veja os registros acima."
    fb_die "o servidor de testes terminou ao iniciar; veja os registros acima."
  fi
  printf '%s\n' "$pid" >"$dir/firebird.pid"
  fb_login_ok "$HOST/$port" \
    || fb_die "o servidor de testes em $HOST:$port recusa SYSDBA com a senha do projeto; pare-o, apague $dir/security3.ready e inicie de novo."
  fb_say "server: started on $HOST:$port (PID $pid, root $dir)"
}

stop() {
  local dir=$1 pid port
  if ! pid=$(running_pid "$dir"); then
    if [ -e "$dir/firebird.pid" ]; then
      rm -f "$dir/firebird.pid"
      fb_say "no server running from $dir (stale PID file removed)"
    else
      fb_say "no server running from $dir"
    fi
    return 0
  fi
  port=$(configured_port "$dir") || port=""
  kill -TERM "$pid" 2>/dev/null || true
  if ! fb_wait_pids_gone "$WAIT_SECONDS" "$pid"; then
    # A busy machine can keep a server shutting down for longer; the test
    # server holds nothing worth a clean shutdown, so it is ended for good.
    fb_say "server (PID $pid) still running after $WAIT_SECONDS s; ending it with KILL"
    kill -KILL "$pid" 2>/dev/null || true
    fb_wait_pids_gone 10 "$pid" \
      || fb_die "o servidor de testes (PID $pid) não terminou nem com KILL; veja se o processo está preso (ps -p $pid)."
  fi
  if [ -n "$port" ]; then
    fb_wait_port_closed "$HOST" "$port" 10 \
      || fb_die "o servidor de testes terminou, mas $HOST:$port ainda aceita conexões; outro processo usa a porta."
  fi
  rm -f "$dir/firebird.pid"
  fb_say "server stopped (PID $pid, root $dir)"
}

SECURITY_SQL=/usr/share/firebird/3.0/security.sql
SERVER_COMM=$(basename "$FB_SERVER_BIN")

[ $# -ge 1 ] || usage
action=$1
shift
case "$action" in
  start)
    { [ $# -eq 1 ] || [ $# -eq 2 ]; } || usage
    fb_require_commands isql-fb fbsvcmgr setsid timeout awk realpath
    dir=$(checked_dir "$1")
    # CTest gives no port: the one of the run is read now, as the tests read it.
    start "$dir" "${2:-${TEST_SERVER_PORT:-3051}}"
    ;;
  stop)
    [ $# -eq 1 ] || usage
    dir=$(checked_dir "$1")
    stop "$dir"
    ;;
  *)
    usage
    ;;
esac
