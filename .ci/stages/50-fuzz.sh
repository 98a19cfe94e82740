#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The fuzz targets: built with clang and libFuzzer (MORVANE_FUZZ), first
# run once over every committed seed in fuzz/corpus (and, for project, the
# project fixtures of ../shared/fixtures/knxproj, for recording_xml the ETS
# recordings of tools/morvane-value/tests/data), then each fuzzed for
# about a minute (both at once when there are two cores) with fuzz/run.
# A finding fails the stage; the input is kept in build/fuzz/findings/.
# The build is the CMake preset fuzz (build/fuzz).
set -euo pipefail
. .ci/lib.sh
ci_stage fuzz

build=build/fuzz
seconds=${MORVANE_FUZZ_SECONDS:-60}
targets=(binary_data group_value frames recording_xml map project secure_apdu keyring
         knxnetip discovery)
fixtures=../shared/fixtures/knxproj

command -v clang++ >/dev/null || ci_fail "clang++ not found (Debian: clang)"
[ -f "$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")" ] ||
  ci_fail "libFuzzer is missing (Debian: libclang-rt-14-dev)"

mkdir -p "$build"
cmake --preset fuzz >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; ci_fail "configure failed"; }
cmake --build --preset fuzz -j "$ci_jobs" --target "${targets[@]/#/fuzz_}" \
  >"$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log"; ci_fail "build failed"; }

echo "-- replay of the committed seeds"
for name in "${targets[@]}"; do
  seeds=(fuzz/corpus/"$name"/*)
  [ -f "${seeds[0]}" ] || ci_fail "no seeds in fuzz/corpus/$name"
  # The project fixtures are seeds of the project reader too.
  if [ "$name" = project ] && [ -d "$fixtures" ]; then seeds+=("$fixtures"/*); fi
  # The keyring reader also on the keyrings of the shared fixtures.
  if [ "$name" = keyring ] && [ -d ../shared/fixtures/keyrings ]; then
    seeds+=(../shared/fixtures/keyrings/*.knxkeys)
  fi
  # The XML recording reader also on the ETS recordings of the tool's tests.
  if [ "$name" = recording_xml ]; then seeds+=(tools/morvane-value/tests/data/*.xml); fi
  "$build/fuzz/fuzz_$name" "${seeds[@]}" >"$build/replay-$name.log" 2>&1 ||
    { tail -40 "$build/replay-$name.log"; ci_fail "fuzz_$name fails on a committed seed"; }
  echo "fuzz_$name: ${#seeds[@]} seeds pass"
done

echo "-- fuzzing, ${seconds}s per target"
fuzz_one() {
  local name=$1 status=0
  MORVANE_FUZZ_BUILD=$build fuzz/run "$name" "$seconds" \
    >"$build/fuzz-$name.log" 2>&1 || status=$?
  echo "$status" >"$build/fuzz-$name.status"
}
for name in "${targets[@]}"; do
  if [ "$ci_jobs" -ge 2 ]; then fuzz_one "$name" & else fuzz_one "$name"; fi
done
wait
status=0
for name in "${targets[@]}"; do
  if [ "$(cat "$build/fuzz-$name.status")" = 0 ]; then
    echo "fuzz_$name: no finding;" \
      "$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' \
           "$build/fuzz-$name.log" | sed 's/^stat:://' | tr -s ' \n' ' ')"
  else
    grep -v -E '^#[0-9]+' "$build/fuzz-$name.log" | tail -60
    echo "fuzz: fuzz_$name FOUND A FAULT; input in $build/findings/$name/" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || ci_fail "fuzzing found faults (see above)"
echo "-- fuzz: no findings"
