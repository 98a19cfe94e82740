#!/usr/bin/env bash
# Cross build for 32-bit ARM (armhf) with warnings as errors, then the whole
# test suite under qemu-arm (CMake preset `arm`, build directory build/arm).
set -euo pipefail

start=$SECONDS
if ! cmake --workflow --preset arm; then
  echo "ARM STAGE FAILED: the armhf cross build or its test suite under" \
       "qemu-arm failed (see above; rerun with: cmake --workflow --preset arm)" >&2
  exit 1
fi
echo "arm: cross build and test suite under qemu-arm passed in $((SECONDS - start)) s"
