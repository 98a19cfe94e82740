#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The interface guard: the armhf library's ABI against the committed
# baseline (abidiff), its dynamic symbol table, and each public header
# compiled alone as C++11 with the host and the cross compiler.
set -euo pipefail
. .ci/lib.sh
ci_stage abi

start=$SECONDS
status=0
scripts/abi-check || status=1
libraries=(build/arm/src/libmorvaneapi.so)
if [ -f build/default/src/libmorvaneapi.so ]; then
  libraries+=(build/default/src/libmorvaneapi.so)
fi
scripts/symbol-check "${libraries[@]}" || status=1
scripts/header-check || status=1

[ "$status" -eq 0 ] || ci_fail "see the messages above"
echo "abi: ABI, symbol and header checks passed in $((SECONDS - start)) s"
