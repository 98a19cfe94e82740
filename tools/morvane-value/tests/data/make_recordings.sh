#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Makes the knxd recordings of this folder: starts knxd from Debian (knxd,
# knxd-tools) with the dummy back end in a temporary folder, records with
# knxtool vbusmonitor1 and vbusmonitor1time (the virtual bus monitor sees
# what clients send, which is all the dummy bus carries), sends the
# telegrams of telegrams.txt, and ends knxd by its process id; knxtool
# groupsocketlisten records the same telegrams as knxd's group socket hands
# them on. Then writes the ETS CommunicationLog exports of the same
# telegrams with ets_log_from_knxd.py. Run it from anywhere; it rewrites:
#   knxd_vbusmonitor1.txt  knxd_vbusmonitor1time.txt
#   knxd_groupsocketlisten.txt
#   ets_group_monitor.xml  ets_bus_monitor.xml
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../knxd_dummy.sh
source "$here/../knxd_dummy.sh"
work=$(mktemp -d)
monitor_pids=()
cleanup() {
  for pid in "${monitor_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_knxd
  rm -rf "$work"
}
trap cleanup EXIT
start_knxd "$work"
socket=$knxd_socket

knxtool vbusmonitor1 "local:$socket" >"$work/plain.txt" &
monitor_pids+=($!)
knxtool vbusmonitor1time "local:$socket" >"$work/time.txt" &
monitor_pids+=($!)
knxtool groupsocketlisten "local:$socket" >"$work/group.txt" &
monitor_pids+=($!)
sleep 0.5

# telegrams.txt: one knxtool command and its arguments per line.
while read -r command args; do
  [ -z "$command" ] || [ "${command:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086
  timeout 2 knxtool "$command" "local:$socket" $args >/dev/null 2>&1 || true
  sleep 0.05
done <"$here/telegrams.txt"
sleep 0.5
for pid in "${monitor_pids[@]}"; do kill "$pid"; done
wait "${monitor_pids[@]}" 2>/dev/null || true
monitor_pids=()

cp "$work/plain.txt" "$here/knxd_vbusmonitor1.txt"
cp "$work/time.txt" "$here/knxd_vbusmonitor1time.txt"
cp "$work/group.txt" "$here/knxd_groupsocketlisten.txt"
python3 "$here/ets_log_from_knxd.py" group "$here/knxd_vbusmonitor1time.txt" \
  >"$here/ets_group_monitor.xml"
python3 "$here/ets_log_from_knxd.py" bus "$here/knxd_vbusmonitor1time.txt" \
  >"$here/ets_bus_monitor.xml"
echo "recorded $(grep -c L_Busmon "$here/knxd_vbusmonitor1.txt") frames"
