#!/usr/bin/env bash
# shellcheck disable=SC2034  # constants for the scripts that source this file
# Helpers shared by start-server.sh, stop-server.sh and test-server.sh.
# Sourced, not run. The caller sets FB_SCRIPT to its own name for messages.
#
# Progress goes to standard output, one line per step; failures go to
# standard error in Portuguese and end the script with status 1.
set -euo pipefail

FB_SYSDBA_PASSWORD=plimsolar
FB_ALIAS_NAME='C:\mirovant\dados\mirovant.bd'
FB_SERVER_BIN=/usr/sbin/firebird
FB_GUARD_BIN=/usr/sbin/fbguard
FB_DEMO_RUN_DIR=/run/firebird3.0
# The guardian writes the server's PID there, not its own.
FB_DEMO_PID_FILE=$FB_DEMO_RUN_DIR/firebird.pid

fb_say() { printf '%s: %s\n' "${FB_SCRIPT:-firebird}" "$*"; }

fb_die() {
  printf '%s: ERRO: %s\n' "${FB_SCRIPT:-firebird}" "$*" >&2
  exit 1
}

# Settings of a calling shell (for example one that just ran the private
# test server by hand) must not leak into the engine these scripts start.
fb_clean_env() {
  unset FIREBIRD FIREBIRD_LOCK FIREBIRD_TMP FIREBIRD_MSG ISC_USER ISC_PASSWORD
}

fb_require_commands() {
  local cmd
  for cmd in "$@"; do
    command -v "$cmd" >/dev/null 2>&1 \
      || fb_die "o comando '$cmd' não foi encontrado; instale os pacotes com scripts/install-packages.sh."
  done
}

# Root of the package's Firebird files (plugins/, intl/, firebird.msg).
# Found through the engine plugin so another multiarch triplet still works.
fb_package_root() {
  local engine="" f
  engine=$(dpkg -L firebird3.0-server-core 2>/dev/null \
             | grep -m1 '/firebird/3\.0/plugins/libEngine12\.so$' || true)
  if [ -z "$engine" ] || [ ! -f "$engine" ]; then
    engine=""
    for f in /usr/lib/*/firebird/3.0/plugins/libEngine12.so /usr/lib/firebird/3.0/plugins/libEngine12.so; do
      if [ -f "$f" ]; then engine=$f; break; fi
    done
  fi
  [ -n "$engine" ] || return 1
  dirname "$(dirname "$engine")"
}

# --- processes --------------------------------------------------------------
# Only /proc is used: a fresh Debian 12 may lack procps (ps, pgrep).

fb_pid_alive() {
  local pid=$1 state
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  state=$(awk '/^State:/ {print $2; exit}' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

fb_pid_comm() {
  local comm=""
  { read -r comm <"/proc/$1/comm"; } 2>/dev/null || true
  printf '%s' "$comm"
}

fb_pid_ppid() { awk '/^PPid:/ {print $2; exit}' "/proc/$1/status" 2>/dev/null || true; }

fb_pid_uid() { awk '/^Uid:/ {print $2; exit}' "/proc/$1/status" 2>/dev/null || true; }

# True when the process's environment holds exactly NAME=VALUE.
fb_pid_has_env() {
  local pid=$1 entry=$2
  [ -r "/proc/$pid/environ" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF -- "$entry"
}

# True when the process's environment defines NAME at all.
fb_pid_defines_env() {
  local pid=$1 name=$2
  [ -r "/proc/$pid/environ" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q -- "^$name="
}

# True when the process's argument list contains ARG.
fb_pid_has_arg() {
  local pid=$1 arg=$2
  tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$arg"
}

# Reads a PID file; prints the PID when the file holds one.
fb_read_pid_file() {
  local file=$1 pid=""
  [ -r "$file" ] || return 1
  read -r pid <"$file" 2>/dev/null || true
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  printf '%s\n' "$pid"
}

# Waits until every PID given is gone; 0 when they are, 1 on timeout.
fb_wait_pids_gone() {
  local seconds=$1; shift
  local tries=$((seconds * 10)) pid alive
  while :; do
    alive=0
    for pid in "$@"; do
      [ -n "$pid" ] && fb_pid_alive "$pid" && alive=1
    done
    [ "$alive" -eq 0 ] && return 0
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The demo server's guardian, found through the server PID it writes to the
# PID file, or by its own command line while it is between two server runs.
# The guardian holds a lock in the run folder, so at most one can run.
fb_demo_guardian_pid() {
  local spid ppid pid
  if spid=$(fb_read_pid_file "$FB_DEMO_PID_FILE") && fb_pid_alive "$spid" \
     && [ "$(fb_pid_comm "$spid")" = firebird ]; then
    ppid=$(fb_pid_ppid "$spid")
    if [ -n "$ppid" ] && [ "$(fb_pid_comm "$ppid")" = fbguard ]; then
      printf '%s\n' "$ppid"; return 0
    fi
  fi
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    [ "$(fb_pid_comm "$pid")" = fbguard ] || continue
    if fb_pid_has_arg "$pid" "$FB_DEMO_PID_FILE" && fb_pid_alive "$pid"; then
      printf '%s\n' "$pid"; return 0
    fi
  done
  return 1
}

# --- TCP --------------------------------------------------------------------

fb_port_open() {
  # shellcheck disable=SC2016  # expanded by the inner bash
  timeout 2 bash -c 'exec 3<>"/dev/tcp/$0/$1"' "$1" "$2" 2>/dev/null
}

# Waits until HOST:PORT accepts connections. When WATCH_PID is given and that
# process ends first, gives up at once. 0 open, 1 timeout, 2 process ended.
fb_wait_port_open() {
  local host=$1 port=$2 seconds=$3 watch=${4:-}
  local tries=$((seconds * 10))
  while :; do
    fb_port_open "$host" "$port" && return 0
    if [ -n "$watch" ] && ! fb_pid_alive "$watch"; then
      fb_port_open "$host" "$port" && return 0
      return 2
    fi
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

fb_wait_port_closed() {
  local host=$1 port=$2 seconds=$3
  local tries=$((seconds * 10))
  while fb_port_open "$host" "$port"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
  return 0
}

# --- configuration files ----------------------------------------------------

# First active value of KEY in a Firebird .conf file (the engine uses the
# first occurrence); empty when the key is absent or commented out.
fb_conf_value() {
  local file=$1 key=$2
  awk -v key="$key" '
    /^[ \t]*#/ { next }
    {
      line = $0
      sub(/#.*/, "", line)
      eq = index(line, "=")
      if (eq == 0) next
      k = substr(line, 1, eq - 1); v = substr(line, eq + 1)
      gsub(/^[ \t]+|[ \t\r]+$/, "", k); gsub(/^[ \t]+|[ \t\r]+$/, "", v)
      if (tolower(k) == tolower(key)) { print v; exit }
    }' "$file"
}

# Value an alias has in a databases.conf; the name is compared byte for byte
# (aliases are case-sensitive on Linux). Passed through the environment so
# awk does not read the backslashes as escapes.
fb_alias_value() {
  local file=$1 name=$2
  FB_AWK_ALIAS=$name awk '
    /^[ \t]*#/ { next }
    {
      eq = index($0, "=")
      if (eq == 0) next
      k = substr($0, 1, eq - 1); v = substr($0, eq + 1)
      gsub(/^[ \t]+|[ \t\r]+$/, "", k); gsub(/^[ \t]+|[ \t\r]+$/, "", v)
      if (k == ENVIRON["FB_AWK_ALIAS"]) { print v; found = 1; exit }
    }
    END { exit found ? 0 : 1 }' "$file"
}

# Replaces FILE with the text on standard input only when it differs.
# 0 when the file changed, 1 when it was already so.
fb_write_if_changed() {
  local file=$1 tmp
  tmp=$(mktemp "$file.XXXXXX")
  cat >"$tmp"
  if [ -f "$file" ] && cmp -s "$tmp" "$file"; then
    rm -f "$tmp"
    return 1
  fi
  chmod 0644 "$tmp"
  mv -f "$tmp" "$file"
  return 0
}

# --- isql ---------------------------------------------------------------------

# Runs the SQL on standard input with isql-fb against DATABASE (embedded when
# it is a plain path), as SYSDBA. The script goes through -i: isql-fb drops
# every byte above 127 that arrives on its standard input. Prints isql's
# output on failure.
fb_isql_script() {
  local database=$1 sql out rc=0
  sql=$(mktemp)
  cat >"$sql"
  out=$(isql-fb -q -b -user SYSDBA -i "$sql" ${database:+"$database"} 2>&1) || rc=$?
  rm -f "$sql"
  if [ "$rc" -ne 0 ]; then
    printf '%s\n' "$out" >&2
    return "$rc"
  fi
  return 0
}

# Embedded run that sets the SYSDBA password in a security database.
# Legacy_Auth is never involved: it would cut the password to eight characters.
fb_set_sysdba_password() {
  local security_db=$1
  fb_isql_script "$security_db" <<EOF
create or alter user SYSDBA password '$FB_SYSDBA_PASSWORD' using plugin Srp;
commit;
EOF
}

# True when SYSDBA logs in to the server at ADDRESS (host or host/port) with
# the project's password; uses the services manager, so no database is needed.
fb_login_ok() {
  local address=$1
  fbsvcmgr "$address:service_mgr" -user SYSDBA -password "$FB_SYSDBA_PASSWORD" \
    -info_server_version >/dev/null 2>&1
}
