# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Sourced by the scripts that need a knxd: start_knxd FOLDER starts the
# tests' knxd (knxd/knxd_fixture.py: Debian's knxd with the dummy back end,
# no hardware, its socket in a fresh folder), keeps its state in FOLDER and
# sets knxd_socket; stop_knxd ends it by its process id.

knxd_fixture=$(dirname "${BASH_SOURCE[0]}")/knxd/knxd_fixture.py

start_knxd() {
  knxd_state=$1/knxd.state
  python3 "$knxd_fixture" start "$knxd_state" "$(command -v knxd)" >/dev/null ||
    { echo "knxd did not start" >&2; return 1; }
  knxd_socket=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["folder"])' \
    "$knxd_state")/knxd.socket
}

stop_knxd() {
  if [ -n "${knxd_state:-}" ]; then
    python3 "$knxd_fixture" stop "$knxd_state" >/dev/null || true
    knxd_state=""
  fi
}
