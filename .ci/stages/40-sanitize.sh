#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The whole test suite built with MORVANE_SANITIZE under AddressSanitizer and
# UndefinedBehaviorSanitizer, every finding fatal: with clang (and
# float-cast-overflow, which g++'s set lacks: an out-of-range
# double-to-integer conversion) and with g++; then the threads test built
# with clang's ThreadSanitizer. How the sanitizers are compiled and linked
# is cmake/MorvaneSanitize.cmake's business; clang's static runtimes are
# used (LLVM 14's shared ThreadSanitizer runtime crashes at start-up on
# current kernels). Each build is a CMake preset of the same name
# (CMakePresets.json, build directory build/NAME): its configure preset
# holds the compiler and the sanitizers, its build preset the targets, its
# test preset the test filter, the time limit and the sanitizers' options
# (ASAN_OPTIONS, UBSAN_OPTIONS, TSAN_OPTIONS).
set -euo pipefail
. .ci/lib.sh
ci_stage sanitize

arch=$(uname -m)

need_runtime() {
  local lib
  lib=$(clang++ -print-file-name="libclang_rt.$1-$arch.a")
  [ -f "$lib" ] ||
    ci_fail "clang's runtime libclang_rt.$1-$arch.a is missing (Debian: libclang-rt-14-dev)"
}

# build_and_test LABEL PRESET: configure, build and test with the presets PRESET.
build_and_test() {
  local label=$1 preset=$2
  echo "-- $label: build/$preset (preset $preset)"
  cmake --preset "$preset" >/dev/null ||
    ci_fail "$label: configure failed"
  cmake --build --preset "$preset" -j "$ci_jobs" >/dev/null ||
    { cmake --build --preset "$preset" -j1 2>&1 | tail -40
      ci_fail "$label: build failed"; }
  ctest --preset "$preset" -j "$ci_jobs" ||
    ci_fail "$label: a test failed (see above)"
}

command -v clang++ >/dev/null || ci_fail "clang++ not found (Debian: clang)"
need_runtime asan
need_runtime ubsan_standalone
need_runtime tsan

build_and_test "clang AddressSanitizer + UndefinedBehaviorSanitizer" sanitize
build_and_test "g++ AddressSanitizer + UndefinedBehaviorSanitizer" sanitize-gcc
build_and_test "clang ThreadSanitizer, threads test" tsan
echo "-- sanitizers: no findings"
