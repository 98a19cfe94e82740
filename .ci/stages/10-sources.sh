#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Checks of the sources themselves: every source file carries the licence
# line in its header comment, every C++ file is formatted as .clang-format
# says (scripts/format-check), and the tool's folders include only the
# layers below them (scripts/layer-check).
set -euo pipefail
. .ci/lib.sh
ci_stage sources

scripts/spdx-check || ci_fail "source files without SPDX-License-Identifier: MIT (listed above)"
scripts/format-check || ci_fail "C++ files not formatted as .clang-format says (listed above; scripts/format-check --fix)"

# The tool's layers: no include against their order, include guards from
# the path; and the check itself catches a planted wrong-way include.
scripts/layer-check || ci_fail "includes against the tool's layers (listed above)"
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
cp -r tools/morvane-value "$planted/tool"
echo '#include "commands/commands.h"' >>"$planted/tool/formats/codec.cc"
if scripts/layer-check "$planted/tool" >"$planted/out" 2>&1; then
  ci_fail "layer-check passed a formats/ file that includes commands/"
fi
grep -q '^formats/codec.cc:[0-9]*: includes commands/commands.h' "$planted/out" ||
  ci_fail "layer-check did not name the planted include: $(cat "$planted/out")"
