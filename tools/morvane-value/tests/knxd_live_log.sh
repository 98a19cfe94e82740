#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# log on a live knxd: starts knxd from Debian with the dummy back end in a
# temporary folder, pipes knxtool vbusmonitor1 into `morvane-value log
# --map MAP -`, sends the telegrams of TELEGRAMS with knxtool, ends the
# monitor and knxd by their process ids, and compares what log printed,
# from the destination on (knxd numbers its clients as it likes), with
# EXPECTED. Exit 77 (skipped) when knxd or knxtool is missing. The words
# of --emulator (qemu-arm -L ROOT in an ARM build) come before TOOL.
#
#   knxd_live_log.sh [--emulator WORD]... TOOL MAP TELEGRAMS EXPECTED
set -euo pipefail
emulator=()
while [ "${1:-}" = --emulator ]; do
  emulator+=("$2")
  shift 2
done
tool=$1 map=$2 telegrams=$3 expected=$4
command -v knxd >/dev/null && command -v knxtool >/dev/null ||
  { echo "knxd or knxtool not found (Debian: knxd knxd-tools): skipped"; exit 77; }

# shellcheck source=knxd_dummy.sh
source "$(dirname "${BASH_SOURCE[0]}")/knxd_dummy.sh"
work=$(mktemp -d)
monitor_pid=""
cleanup() {
  [ -n "$monitor_pid" ] && kill "$monitor_pid" 2>/dev/null || true
  stop_knxd
  rm -rf "$work"
}
trap cleanup EXIT
start_knxd "$work"
socket=$knxd_socket

# The monitor and log in one pipeline; its process id is the monitor's
# subshell, ended below, after which log sees the end of its input.
( knxtool vbusmonitor1 "local:$socket" | "${emulator[@]}" "$tool" log --map "$map" - \
    >"$work/out.txt" 2>"$work/err.txt"; echo $? >"$work/status" ) &
monitor_pid=$!
sleep 0.5
while read -r command args; do
  [ -z "$command" ] || [ "${command:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086
  timeout 5 knxtool "$command" "local:$socket" $args >/dev/null 2>&1 || true
done <"$telegrams"
# Every line reaches log's output while the pipe is still open.
for _ in $(seq 50); do
  [ "$(wc -l <"$work/out.txt")" -ge "$(wc -l <"$expected")" ] && break
  sleep 0.1
done
stop_knxd
wait "$monitor_pid" || true
monitor_pid=""
cut -f3- "$work/out.txt" >"$work/values.txt"
if ! diff -u "$expected" "$work/values.txt"; then
  echo "log on live knxd traffic differs from $expected (stderr:)"
  cat "$work/err.txt"
  exit 1
fi
grep -q "^morvane-value: 1 telegram did not fit the type of its address$" "$work/err.txt" ||
  { echo "the short 9.001 value was not counted:"; cat "$work/err.txt"; exit 1; }
echo "log decoded $(wc -l <"$work/out.txt") live telegrams"
