#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Consumer projects (examples/consumers/): one builds the library with
# add_subdirectory, one with FetchContent from the local sources, one uses
# an install through find_package. Each builds and runs its program and
# its own test, and the embedded project adds nothing else: no test, tool,
# benchmark or install rule of libmorvaneapi.
set -euo pipefail
. .ci/lib.sh
ci_stage consumers

root=$(pwd)
work=$root/build/consumers
rm -rf "$work" && mkdir -p "$work"

echo "-- library install for find_package: $work/prefix"
cmake -S "$root" -B "$work/library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DMORVANE_TOOLS=OFF -DMORVANE_PACKAGE=OFF >/dev/null ||
  ci_fail "configure of the library failed"
cmake --build "$work/library" -j "$ci_jobs" >/dev/null || ci_fail "library build failed"
cmake --install "$work/library" --prefix "$work/prefix" >/dev/null

for kind in add_subdirectory fetchcontent find_package; do
  build=$work/$kind
  cmake -S "$root/examples/consumers/$kind" -B "$build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >"$build.log" 2>&1 ||
    { cat "$build.log"; ci_fail "$kind: configure failed"; }
  cmake --build "$build" -j "$ci_jobs" >>"$build.log" 2>&1 ||
    { tail -40 "$build.log"; ci_fail "$kind: build failed"; }
  # Every target of the build but single object files: the consumer's and,
  # embedded, the library.
  targets=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' |
            grep -vE '\.(o|i|s)$' | grep -vxE 'all|clean|depend|edit_cache|rebuild_cache|list_install_components|install(/local|/strip)?|test|Continuous.*|Experimental.*|Nightly.*' || true)
  extra=$(grep -vxE 'consumer|morvaneapi' <<<"$targets" || true)
  [ -z "$extra" ] || ci_fail "$kind: the build has targets beyond the library:" $extra
  tests=$(ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p')
  [ "$tests" = 1 ] || ci_fail "$kind: $tests tests registered, expected the consumer's one"
  ctest --test-dir "$build" --output-on-failure >>"$build.log" 2>&1 ||
    { tail -20 "$build.log"; ci_fail "$kind: the consumer test failed"; }
  rm -rf "$build/installed"
  cmake --install "$build" --prefix "$build/installed" >/dev/null
  [ -z "$(find "$build/installed" -type f 2>/dev/null)" ] ||
    ci_fail "$kind: installing the consumer installs files of the library:" \
            "$(find "$build/installed" -type f)"
  echo "$kind: consumer builds and runs ($(env -u LD_LIBRARY_PATH "$build/consumer")), nothing else built or installed"
done
