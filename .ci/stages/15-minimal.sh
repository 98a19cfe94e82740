#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The tool on a machine that lacks its optional dependencies, as a fresh
# Debian machine with cmake, g++, libgtest-dev, libexpat1-dev and
# libssl-dev does: configured once without libzip (pkg-config hidden) and
# without knxd (so without ETS projects and the bus commands), and once
# without expat as well. Each build must
# still decode payloads, read knxd text and frame hex recordings with a CSV
# map, say of each part it lacks that it was left out, and pass every test
# it has (the cases of the parts left out skip).
set -euo pipefail
. .ci/lib.sh
ci_stage minimal

data=tools/morvane-value/tests/data
# check_build PRESET (built in build/PRESET)
check_build() {
  local preset=$1 build=build/$1
  echo "-- $build"
  mkdir -p build
  cmake --preset "$preset" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; ci_fail "$build: configure failed"; }
  grep -q 'morvane-value without: .*ETS projects' "$build.configure.log" ||
    ci_fail "$build: the configure summary does not list ETS projects as left out"
  cmake --build --preset "$preset" -j "$ci_jobs" >/dev/null ||
    { cmake --build --preset "$preset" -j1 2>&1 | tail -40; ci_fail "$build: build failed"; }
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

check_build minimal
check_build minimal-no-expat
echo "-- minimal builds: the tool works without its optional dependencies"
