#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The unit tests and the replay of the fuzz seeds under
# valgrind's memcheck: any invalid access, use of uninitialised memory or
# leak fails the stage. The allocation-failure tests replace operator new
# themselves; valgrind is told to leave that replacement alone
# (--soname-synonyms=somalloc=nouserintercepts) and still checks the memory
# behind it. Their PropertyInfo instance tests need a fresh process per
# test, and the threads test is slow under valgrind's one-at-a-time
# threads: both run outside valgrind (the README command and the sanitizer
# stage, ThreadSanitizer for the threads). The build is the CMake preset
# valgrind (build/valgrind); its build preset lists the programs run here.
set -euo pipefail
. .ci/lib.sh
ci_stage valgrind

build=build/valgrind

command -v valgrind >/dev/null || ci_fail "valgrind not found (Debian: valgrind)"

cmake --preset valgrind >/dev/null || ci_fail "configure failed"
cmake --build --preset valgrind -j "$ci_jobs" >/dev/null ||
  { cmake --build --preset valgrind -j1 2>&1 | tail -40
    ci_fail "build failed"; }

memcheck=(valgrind --error-exitcode=1 --leak-check=full --quiet
          --track-origins=yes)
status=0
run() {
  local name=$1
  shift
  echo "-- $name"
  if ! "$@" >"$build/$name.log" 2>&1; then
    tail -60 "$build/$name.log"
    echo "valgrind: $name failed (log: $build/$name.log)" >&2
    status=1
  fi
}

run unit "${memcheck[@]}" "$build/tests/morvane_tests"
run alloc "${memcheck[@]}" --soname-synonyms=somalloc=nouserintercepts \
  "$build/tests/alloc/morvane_alloc_tests"
for name in binary_data group_value; do
  run "replay_$name" "${memcheck[@]}" "$build/fuzz/replay_$name" \
    "fuzz/corpus/$name"
done
[ "$status" -eq 0 ] || ci_fail "memcheck found errors (see above)"
echo "-- valgrind: no errors"
