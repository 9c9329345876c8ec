#!/usr/bin/env bash
# Starts the demo Firebird server on 127.0.0.1:3050 without systemd, the way
# Debian's init script does (guardian running as the firebird user), after
# making sure that SYSDBA's password and the central database's alias are set.
# Run as root. A second run finds everything in place and changes nothing.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
FB_SCRIPT=start-server
# shellcheck source=lib-firebird.sh
. "$HERE/lib-firebird.sh"
fb_clean_env

CONF_DIR=/etc/firebird/3.0
VAR_DIR=/var/lib/firebird/3.0
SECURITY_DB=$VAR_DIR/system/security3.fdb
CENTRAL_FILE=$VAR_DIR/data/mirovant.fdb
# Written once the password is set; the login check after start-up catches a
# marker that outlived its security database (package purged and reinstalled).
PASSWORD_MARKER=$VAR_DIR/sysdba-password.set
# Debian's record of SYSDBA's password, brought up to date at the end.
PASSWORD_FILE=$CONF_DIR/SYSDBA.password
RUN_DIR=$FB_DEMO_RUN_DIR
PID_FILE=$FB_DEMO_PID_FILE
LOCK_DIR=/tmp/firebird
LOG_FILE=/var/log/firebird/firebird3.0.log
HOST=127.0.0.1
PORT=3050

[ "$(id -u)" -eq 0 ] || fb_die "execute como root: o script altera /etc/firebird e inicia o servidor como o usuário firebird."
fb_require_commands isql-fb fbsvcmgr runuser timeout awk
{ [ -x "$FB_GUARD_BIN" ] && [ -x "$FB_SERVER_BIN" ]; } \
  || fb_die "servidor Firebird ausente ($FB_GUARD_BIN, $FB_SERVER_BIN); instale os pacotes com scripts/install-packages.sh."
getent passwd firebird >/dev/null || fb_die "o usuário firebird não existe; reinstale o pacote firebird3.0-server."
[ -f "$SECURITY_DB" ] || fb_die "banco de segurança ausente: $SECURITY_DB; reinstale o pacote firebird3.0-server."
[ -f "$CONF_DIR/firebird.conf" ] || fb_die "arquivo ausente: $CONF_DIR/firebird.conf."
[ -f "$CONF_DIR/databases.conf" ] || fb_die "arquivo ausente: $CONF_DIR/databases.conf."

# The engine's log is shared with every other Firebird on the machine (the
# package fixes its place), so only what was written since this start is ours.
log_size() {
  stat -c %s "$LOG_FILE" 2>/dev/null || echo 0
}

show_new_log_lines() {
  local from=$1
  if [ -r "$LOG_FILE" ] && [ "$(log_size)" -gt "$from" ]; then
    printf '%s\n' "--- linhas novas de $LOG_FILE desde o início ---" >&2
    tail -c +"$((from + 1))" "$LOG_FILE" | tail -n 30 >&2 || true
  else
    printf '%s\n' "--- nada novo em $LOG_FILE desde o início ---" >&2
  fi
}

start_guardian() {
  local guardian="" rc=0 log_from
  log_from=$(log_size)
  rm -f "$PID_FILE"
  runuser -u firebird -- "$FB_GUARD_BIN" -daemon -forever -pidfile "$PID_FILE" >/dev/null
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    guardian=$(fb_demo_guardian_pid) && break
    sleep 0.1
  done
  if [ -n "$guardian" ]; then
    fb_wait_port_open "$HOST" "$PORT" 10 "$guardian" || rc=$?
  else
    rc=2
  fi
  if [ "$rc" -ne 0 ]; then
    show_new_log_lines "$log_from"
    [ "$rc" -eq 1 ] || fb_die "o servidor Firebird não iniciou (o guardião terminou); veja o registro acima."
    # Left running, a guardian would keep a server nobody can reach.
    stop_server >&2 || true
    fb_die "o servidor Firebird não passou a aceitar conexões em $HOST:$PORT em 10 s e foi parado; veja o registro acima."
  fi
  fb_say "server: started; $HOST:$PORT accepts connections (guardian PID $guardian)"
}

stop_server() {
  bash "$HERE/stop-server.sh"
}

write_marker() {
  printf 'SYSDBA password %s (plugin Srp) by scripts/start-server.sh on %s\n' \
    "$1" "$(date -u '+%Y-%m-%d %H:%M:%S UTC')" >"$PASSWORD_MARKER"
}

set_password() {
  fb_set_sysdba_password "$SECURITY_DB" \
    || fb_die "não foi possível definir a senha de SYSDBA em $SECURITY_DB (saída do isql-fb acima)."
  write_marker set
  fb_say "SYSDBA password (Srp): done"
}

# An embedded run as root (the password step, the admin tool, tests) can leave
# the lock folder, or files in it, owned by root; the server, running as
# firebird, then dies at start-up with "Permission denied /tmp/firebird/".
fix_lock_dir() {
  local changes=() foreign
  if [ ! -d "$LOCK_DIR" ]; then
    mkdir -p "$LOCK_DIR"
    changes+=("created")
  fi
  if [ "$(stat -c '%U:%G %a' "$LOCK_DIR")" != "firebird:firebird 770" ]; then
    changes+=("folder was $(stat -c '%U:%G %a' "$LOCK_DIR")")
    chown firebird:firebird "$LOCK_DIR"
    chmod 0770 "$LOCK_DIR"
  fi
  # A running engine may remove its files while they are looked at; such
  # complaints say nothing about the files that stay.
  foreign=$( { find "$LOCK_DIR" -mindepth 1 \( ! -user firebird -o ! -group firebird \
                 -o \( -type f ! -perm -0660 \) -o \( -type d ! -perm -0770 \) \) \
                 -print 2>/dev/null || true; } | wc -l)
  if [ "$foreign" -gt 0 ]; then
    chown -R firebird:firebird "$LOCK_DIR" 2>/dev/null || true
    find "$LOCK_DIR" -mindepth 1 -type d -exec chmod ug+rwx {} + 2>/dev/null || true
    find "$LOCK_DIR" -mindepth 1 -type f -exec chmod ug+rw {} + 2>/dev/null || true
    changes+=("$foreign entries handed over")
  fi
  if [ ${#changes[@]} -gt 0 ]; then
    local joined
    joined=$(printf '%s; ' "${changes[@]}")
    fb_say "$LOCK_DIR usable by firebird: done (${joined%; })"
  else
    fb_say "$LOCK_DIR usable by firebird: already in place"
  fi
}

ensure_running() {
  local guardian
  if guardian=$(fb_demo_guardian_pid); then
    # A server started before the bind address was set listens elsewhere
    # (for instance on [::1]); started again, it reads the file anew.
    if [ "$restart_needed" -eq 1 ] || ! fb_wait_port_open "$HOST" "$PORT" 3 "$guardian"; then
      fb_say "server: running (guardian PID $guardian) but not reachable on $HOST:$PORT with this configuration; restarting it"
      stop_server
      restart_needed=0
      start_guardian
      return
    fi
    fb_say "server: already running; $HOST:$PORT accepts connections (guardian PID $guardian)"
  else
    start_guardian
  fi
}

# 1. The server must listen where the program looks for it. Debian's file says
# "localhost", which a standard /etc/hosts (with "::1 localhost") resolves to
# [::1] only; the address is therefore written out. The engine takes the first
# active line of a key, so every active one is replaced; the other lines of
# the file stay as they are.
restart_needed=0
bind=$(fb_conf_value "$CONF_DIR/firebird.conf" RemoteBindAddress)
if [ "$bind" = "$HOST" ] && [ "$(grep -ciE '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$CONF_DIR/firebird.conf")" -eq 1 ]; then
  fb_say "firebird.conf: RemoteBindAddress = $HOST: already in place"
else
  [ -e "$CONF_DIR/firebird.conf.before-start-server" ] \
    || cp -p "$CONF_DIR/firebird.conf" "$CONF_DIR/firebird.conf.before-start-server"
  FB_AWK_HOST=$HOST awk '
    tolower($0) ~ /^[ \t]*remotebindaddress[ \t]*=/ {
      if (!done) {
        print "# Set by scripts/start-server.sh (the line was: " $0 ")"
        print "RemoteBindAddress = " ENVIRON["FB_AWK_HOST"]
        done = 1
      } else {
        print "# " $0
      }
      next
    }
    { print }
    END {
      if (!done) {
        print ""
        print "# Set by scripts/start-server.sh."
        print "RemoteBindAddress = " ENVIRON["FB_AWK_HOST"]
      }
    }' "$CONF_DIR/firebird.conf" | fb_write_if_changed "$CONF_DIR/firebird.conf" || true
  [ "$(fb_conf_value "$CONF_DIR/firebird.conf" RemoteBindAddress)" = "$HOST" ] \
    || fb_die "não foi possível definir RemoteBindAddress = $HOST em $CONF_DIR/firebird.conf."
  fb_say "firebird.conf: RemoteBindAddress = $HOST (was '${bind:-not set}'; copy of the old file in $CONF_DIR/firebird.conf.before-start-server): done"
  restart_needed=1
fi
service_port=$(fb_conf_value "$CONF_DIR/firebird.conf" RemoteServicePort)
case "$service_port" in
  ""|3050) ;;
  *) fb_die "RemoteServicePort = $service_port em $CONF_DIR/firebird.conf; o programa usa a porta 3050." ;;
esac
service_name=$(fb_conf_value "$CONF_DIR/firebird.conf" RemoteServiceName)
case "$service_name" in
  ""|gds_db) ;;
  *) fb_die "RemoteServiceName = $service_name em $CONF_DIR/firebird.conf; o programa usa gds_db (porta 3050)." ;;
esac
auth_server=$(fb_conf_value "$CONF_DIR/firebird.conf" AuthServer)
case "$auth_server" in
  *Legacy_Auth*) fb_say "warning: AuthServer in $CONF_DIR/firebird.conf enables Legacy_Auth, which cuts passwords to eight characters; left as is" ;;
esac

# 2. The central database keeps its Windows path; the server maps it here.
if current=$(fb_alias_value "$CONF_DIR/databases.conf" "$FB_ALIAS_NAME"); then
  [ "$current" = "$CENTRAL_FILE" ] \
    || fb_die "o alias $FB_ALIAS_NAME já existe em $CONF_DIR/databases.conf apontando para '$current', não para $CENTRAL_FILE; corrija a linha à mão."
  fb_say "databases.conf: alias $FB_ALIAS_NAME: already in place"
else
  # Debian's file may lack a final line end; the alias needs its own line.
  last_char=$(tail -c 1 "$CONF_DIR/databases.conf")
  {
    [ -z "$last_char" ] || printf '\n'
    printf '\n# Central database of the vehicle registry, reached by its Windows path.\n'
    printf '%s = %s\n' "$FB_ALIAS_NAME" "$CENTRAL_FILE"
  } >>"$CONF_DIR/databases.conf"
  fb_say "databases.conf: alias $FB_ALIAS_NAME = $CENTRAL_FILE: done"
fi

# 3. The guardian writes its PID file and lock there; /run is empty after a reboot.
if [ -d "$RUN_DIR" ] && [ "$(stat -c '%U:%G %a' "$RUN_DIR")" = "firebird:firebird 770" ]; then
  fb_say "$RUN_DIR owned by firebird: already in place"
else
  mkdir -p "$RUN_DIR"
  chown firebird:firebird "$RUN_DIR"
  chmod 0770 "$RUN_DIR"
  fb_say "$RUN_DIR owned by firebird: done"
fi

# 4. SYSDBA's password. The embedded engine and the server must not open the
# security database together, so it is set only while the server is stopped.
password_set_now=0
if guardian=$(fb_demo_guardian_pid) \
   && { [ "$restart_needed" -eq 1 ] || ! fb_wait_port_open "$HOST" "$PORT" 3 "$guardian"; }; then
  # Started before the address was set, it listens elsewhere (for instance
  # on [::1]) and reads the file again only when started anew.
  fb_say "server: running (guardian PID $guardian) but not on $HOST:$PORT; stopping it to start it again"
  stop_server
  restart_needed=0
fi
if fb_demo_guardian_pid >/dev/null; then
  if fb_login_ok "$HOST/$PORT"; then
    [ -f "$PASSWORD_MARKER" ] || write_marker "found working"
    fb_say "SYSDBA password (Srp): already in place"
  else
    fb_say "SYSDBA password: refused by the running server; stopping it to set the password"
    stop_server
    set_password
    password_set_now=1
  fi
elif fb_port_open "$HOST" "$PORT"; then
  fb_die "a porta $HOST:$PORT já está em uso por um processo que não é o guardião deste script ($PID_FILE); pare-o antes."
elif [ -f "$PASSWORD_MARKER" ]; then
  fb_say "SYSDBA password (Srp): already in place"
else
  set_password
  password_set_now=1
fi

# 5. The lock folder, then the server itself.
fix_lock_dir
ensure_running

# 6. The password really works through the server.
if ! fb_login_ok "$HOST/$PORT"; then
  [ "$password_set_now" -eq 0 ] \
    || fb_die "o servidor recusa SYSDBA com a senha recém-definida; verifique AuthServer e SecurityDatabase em $CONF_DIR/firebird.conf."
  fb_say "SYSDBA password: refused although $PASSWORD_MARKER exists; setting it again"
  stop_server
  set_password
  fix_lock_dir
  ensure_running
  fb_login_ok "$HOST/$PORT" || fb_die "o servidor recusa SYSDBA mesmo após redefinir a senha; veja $LOG_FILE."
fi
fb_say "SYSDBA login through $HOST:$PORT: ok"

# 7. Debian keeps SYSDBA's password in a file of its own for maintenance
# scripts (and people) to read, and asks whoever changes the password to
# update it there too. The other lines of the file stay as they are.
if [ -f "$PASSWORD_FILE" ]; then
  if grep -qxF "ISC_PASSWORD=\"$FB_SYSDBA_PASSWORD\"" "$PASSWORD_FILE" \
     && [ "$(grep -c '^[[:space:]]*ISC_PASSWORD[[:space:]]*=' "$PASSWORD_FILE")" -eq 1 ]; then
    fb_say "$PASSWORD_FILE: ISC_PASSWORD: already in place"
  else
    # mktemp makes it readable by root alone, as the file is.
    tmp=$(mktemp "$PASSWORD_FILE.XXXXXX")
    FB_AWK_PASSWORD=$FB_SYSDBA_PASSWORD awk '
      /^[ \t]*ISC_PASSWORD[ \t]*=/ {
        if (!done) print "ISC_PASSWORD=\"" ENVIRON["FB_AWK_PASSWORD"] "\""
        done = 1
        next
      }
      { print }
      END { if (!done) print "ISC_PASSWORD=\"" ENVIRON["FB_AWK_PASSWORD"] "\"" }' "$PASSWORD_FILE" >"$tmp"
    chown --reference="$PASSWORD_FILE" "$tmp"
    chmod --reference="$PASSWORD_FILE" "$tmp"
    mv -f "$tmp" "$PASSWORD_FILE"
    fb_say "$PASSWORD_FILE: ISC_PASSWORD set to SYSDBA's password: done"
  fi
else
  fb_say "$PASSWORD_FILE: not present; nothing to update"
fi
