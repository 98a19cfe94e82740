#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The tool on a machine that lacks its optional dependencies: configured
# once without libcrypto and knxd's client library (so without ETS projects
# and the bus commands) and once without expat as well. Each build must
# still decode payloads, read knxd text and frame hex recordings with a CSV
# map, say of each part it lacks that it was left out, and pass every test
# it has (the cases of the parts left out skip).
set -euo pipefail
. .ci/lib.sh
ci_stage minimal

data=tools/morvane-value/tests/data
# check_build BUILD CMAKE_ARGS...
check_build() {
  local build=$1
  shift
  echo "-- $build: $*"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WERROR=ON \
    -DMORVANE_KNXD=OFF -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON "$@" \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; ci_fail "$build: configure failed"; }
  grep -q 'morvane-value without: .*ETS projects' "$build.configure.log" ||
    ci_fail "$build: the configure summary does not list ETS projects as left out"
  cmake --build "$build" -j "$ci_jobs" >/dev/null ||
    { cmake --build "$build" -j1 2>&1 | tail -40; ci_fail "$build: build failed"; }
  local tool="$build/tools/morvane-value/morvane-value"
  [ "$("$tool" decode 9.001 "0C 1A")" = "21.00 °C" ] || ci_fail "$build: decode 9.001 0C1A"
  # Both recordings hold one record on purpose that does not decode.
  local out
  for recording in knxd_vbusmonitor1.txt frames.hex; do
    out=$("$tool" log --map "$data/map.csv" "$data/$recording" 2>/dev/null) || true
    grep -q '21.00 °C' <<<"$out" || ci_fail "$build: log of $recording: $out"
  done
  out=$("$tool" monitor local:/run/knx 2>&1) || true
  grep -q 'this build has no knxd support' <<<"$out" ||
    ci_fail "$build: monitor does not say that knxd support was left out: $out"
  ctest --test-dir "$build" -j "$ci_jobs" --output-on-failure --no-tests=error \
        --timeout 300 -R '^morvane-value' ||
    ci_fail "$build: a test failed (see above)"
}

check_build build/minimal
check_build build/minimal-no-expat -DCMAKE_DISABLE_FIND_PACKAGE_EXPAT=ON
echo "-- minimal builds: the tool works without its optional dependencies"
