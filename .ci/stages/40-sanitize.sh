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
# current kernels).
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

# build_and_test LABEL BUILD COMPILER SANITIZERS [CMAKE_ARGS...] -- [CTEST_ARGS...]
build_and_test() {
  local label=$1 build=$2 compiler=$3 sanitizers=$4
  shift 4
  local configure=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  echo "-- $label: $build"
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WERROR=ON \
    -DMORVANE_SANITIZE="$sanitizers" "${configure[@]}" >/dev/null ||
    ci_fail "$label: configure failed"
  local targets=()
  [ -z "${MORVANE_SANITIZE_TARGET:-}" ] || targets=(--target "$MORVANE_SANITIZE_TARGET")
  cmake --build "$build" -j "$ci_jobs" "${targets[@]}" >/dev/null ||
    { cmake --build "$build" -j1 "${targets[@]}" 2>&1 | tail -40
      ci_fail "$label: build failed"; }
  ctest --test-dir "$build" -j "$ci_jobs" --output-on-failure \
        --no-tests=error --timeout 300 "$@" ||
    ci_fail "$label: a test failed (see above)"
}

command -v clang++ >/dev/null || ci_fail "clang++ not found (Debian: clang)"
need_runtime asan
need_runtime ubsan_standalone
need_runtime tsan

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_and_test "clang AddressSanitizer + UndefinedBehaviorSanitizer" build/sanitize \
  clang++ address,undefined,float-cast-overflow
build_and_test "g++ AddressSanitizer + UndefinedBehaviorSanitizer" build/sanitize-gcc \
  g++ address,undefined

MORVANE_SANITIZE_TARGET=morvane_thread_tests \
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  build_and_test "clang ThreadSanitizer, threads test" build/tsan \
  clang++ thread -DMORVANE_TOOLS=OFF -- -R '^threads\.'
echo "-- sanitizers: no findings"
