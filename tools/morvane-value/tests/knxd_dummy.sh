# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Sourced by the scripts that need a knxd: start_knxd FOLDER starts knxd
# from Debian with the dummy back end (no hardware) and its socket in
# FOLDER, sets knxd_pid and knxd_socket, and waits for the socket;
# stop_knxd ends it by its process id.

start_knxd() {
  knxd_socket=$1/knxd.socket
  knxd -e 0.0.1 -E 0.0.2:8 -u "$knxd_socket" -b dummy: >"$1/knxd.log" 2>&1 &
  knxd_pid=$!
  for _ in $(seq 100); do [ -S "$knxd_socket" ] && return 0; sleep 0.1; done
  cat "$1/knxd.log" >&2
  echo "knxd did not start" >&2
  return 1
}

stop_knxd() {
  if [ -n "${knxd_pid:-}" ]; then
    kill "$knxd_pid" 2>/dev/null || true
    knxd_pid=""
  fi
}
