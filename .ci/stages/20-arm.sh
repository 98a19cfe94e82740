#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cross build for 32-bit ARM (armhf) with warnings as errors, against the
# armhf sysroot of scripts/arm-sysroot (build/arm-sysroot), then the whole
# test suite under qemu-arm (CMake preset `arm`, build directory build/arm):
# morvane-value has project, log, monitor, write and read there, the knxd
# cases run against the host's knxd, and project and log print the same
# bytes as the host build's tool (morvane-value:same-output-as-host).
set -euo pipefail
. .ci/lib.sh
ci_stage arm

start=$SECONDS
ci_arm_sysroot_make

# The host tool that the ARM one is compared with (built by the test
# workflow before this stage; built here when the stage runs alone).
host_tool=$PWD/build/default/tools/morvane-value/morvane-value
cmake --preset default >/dev/null
cmake --build --preset default -j"$ci_jobs" --target morvane-value >/dev/null ||
  ci_fail "building the host morvane-value failed"

log=build/arm-configure.log
cmake --preset arm -DMORVANE_VALUE_HOST_TOOL="$host_tool" >"$log" 2>&1 ||
  { cat "$log"; ci_fail "configuring the armhf build failed (see above)"; }
grep -F -- "-- morvane-value with:" "$log"
! grep -F -- "-- morvane-value without:" "$log" ||
  ci_fail "the armhf morvane-value lacks parts: $(grep -F 'without:' "$log")"
cmake --build --preset arm -j"$ci_jobs" ||
  ci_fail "the armhf cross build failed (see above)"

tests=build/arm-ctest.log
status=0
ctest --preset arm 2>&1 | tee "$tests" || status=$?
[ "$status" -eq 0 ] ||
  ci_fail "the armhf test suite under qemu-arm failed (see above; rerun with:" \
          "ctest --preset arm)"
# The tool's cases skip only where a program is missing: here none may.
skipped=$(sed -n '/did not run:/,$p' "$tests" | grep -F 'morvane-value:' || true)
[ -z "$skipped" ] || ci_fail "morvane-value cases did not run under qemu-arm:"$'\n'"$skipped"
for name in 'morvane-value:project:' 'morvane-value:log:' 'morvane-value:knxd:' \
            'morvane-value:same-output-as-host'; do
  grep -qF "$name" "$tests" || ci_fail "the armhf suite has no $name case"
done
echo "arm: cross build and test suite under qemu-arm passed in $((SECONDS - start)) s"
