#!/usr/bin/env bash
# The whole test suite built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (with float-cast-overflow, which g++'s set
# lacks: an out-of-range double-to-integer conversion), every finding fatal;
# then the threads test built with ThreadSanitizer.
#
# clang links a sanitizer runtime into executables only, so the library's
# references to it stay undefined until the test program is loaded; its
# --no-undefined is lifted here (-z undefs, which comes later on the link
# line). The static runtimes are used: LLVM 14's shared ThreadSanitizer
# runtime crashes at start-up on current kernels.
set -euo pipefail

jobs=$(nproc 2>/dev/null || echo 2)
arch=$(uname -m)

fail() {
  echo "sanitize: $*" >&2
  exit 1
}

need_runtime() {
  local lib
  lib=$(clang++ -print-file-name="libclang_rt.$1-$arch.a")
  [ -f "$lib" ] ||
    fail "clang's runtime libclang_rt.$1-$arch.a is missing (Debian: libclang-rt-14-dev)"
}

configure() {
  local build=$1 flags=$2
  shift 2
  cmake -S . -B "$build" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer -Wall -Wextra -Werror" \
    -DCMAKE_SHARED_LINKER_FLAGS="-Wl,-z,undefs" \
    "$@" >/dev/null
}

command -v clang++ >/dev/null || fail "clang++ not found (Debian: clang)"

echo "-- AddressSanitizer + UndefinedBehaviorSanitizer: build/sanitize"
need_runtime asan
need_runtime ubsan_standalone
configure build/sanitize \
  "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake --build build/sanitize -j "$jobs" >/dev/null ||
  { cmake --build build/sanitize -j1 2>&1 | tail -40; fail "clang sanitizer build failed"; }
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize -j "$jobs" --output-on-failure \
        --no-tests=error --timeout 300 ||
  fail "a test failed under AddressSanitizer/UndefinedBehaviorSanitizer (see above)"

echo "-- ThreadSanitizer: build/tsan, threads test"
need_runtime tsan
configure build/tsan "-fsanitize=thread" -DMORVANE_TOOLS=OFF
cmake --build build/tsan -j "$jobs" --target morvane_thread_tests >/dev/null ||
  { cmake --build build/tsan -j1 --target morvane_thread_tests 2>&1 | tail -40
    fail "clang ThreadSanitizer build failed"; }
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan -R '^threads\.' -j "$jobs" --output-on-failure \
        --no-tests=error --timeout 300 ||
  fail "the threads test failed under ThreadSanitizer (see above)"
echo "-- sanitizers: no findings"
