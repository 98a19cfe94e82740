#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The armhf getters' usual paths are leaves: checked in the disassembly of
# the ARM library that stage 20-arm built (scripts/leaf-check), instead of
# timing them under qemu. The preset's sysroot is made when missing.
set -euo pipefail
. .ci/lib.sh
ci_stage arm-leaf

ci_arm_sysroot_make >/dev/null
cmake --preset arm >/dev/null
cmake --build --preset arm -j"$ci_jobs" --target morvaneapi >/dev/null ||
  { echo "25-arm-leaf: building the ARM library failed" >&2; exit 1; }
scripts/leaf-check build/arm/src/libmorvaneapi.so
