#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cross build for 32-bit ARM (armhf) with warnings as errors, then the whole
# test suite under qemu-arm (CMake preset `arm`, build directory build/arm).
set -euo pipefail
. .ci/lib.sh
ci_stage arm

start=$SECONDS
cmake --workflow --preset arm ||
  ci_fail "the armhf cross build or its test suite under qemu-arm failed" \
          "(see above; rerun with: cmake --workflow --preset arm)"
echo "arm: cross build and test suite under qemu-arm passed in $((SECONDS - start)) s"
