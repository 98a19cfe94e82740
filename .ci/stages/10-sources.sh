#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Checks of the sources themselves: every source file carries the licence
# line in its header comment.
set -euo pipefail
. .ci/lib.sh
ci_stage sources

scripts/spdx-check || ci_fail "source files without SPDX-License-Identifier: MIT (listed above)"
