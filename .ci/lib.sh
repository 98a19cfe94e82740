# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Shell helpers of the CI stages; a stage sources this file from the
# project root:
#   . .ci/lib.sh; ci_stage NAME
#
#   ci_stage NAME     names the stage in messages
#   ci_fail TEXT...   prints "NAME: FAILED: TEXT" on standard error, exits 1
#   ci_jobs           the number of parallel jobs: the machine's cores
#   ci_version        the project's version, from project() in CMakeLists.txt
#   ci_deb_version    the Debian packages' version, from cmake/debian/changelog
#   ci_arm_root       the armhf target root, from the ARM toolchain file
#   ci_arm_sysroot    the armhf sysroot of the presets, build/arm-sysroot
#   ci_arm_emulator_root  the root for qemu-arm -L: the target root's and
#                     the sysroot's libraries (scripts/arm-sysroot)
#   ci_arm_sysroot_make  makes the sysroot, or keeps the one there, and
#                     says how long that took

ci_stage_name=${ci_stage_name:-ci}

ci_stage() {
  ci_stage_name=$1
}

ci_fail() {
  echo "$ci_stage_name: FAILED: $*" >&2
  exit 1
}

ci_jobs=$(nproc 2>/dev/null || echo 2)

ci_version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$ci_version" ] || ci_fail "no project version in CMakeLists.txt"

ci_deb_version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' cmake/debian/changelog)

ci_arm_root=$(sed -n 's/^set(MORVANE_ARM_TRIPLET \(.*\))$/\/usr\/\1/p' \
  cmake/toolchains/arm-linux-gnueabihf.cmake)

ci_arm_sysroot=$PWD/build/arm-sysroot
ci_arm_emulator_root=$ci_arm_sysroot/emulator

ci_arm_sysroot_make() {
  local start=$SECONDS
  scripts/arm-sysroot "$ci_arm_sysroot" ||
    ci_fail "making the armhf sysroot failed (scripts/arm-sysroot $ci_arm_sysroot)"
  echo "$ci_stage_name: armhf sysroot ready in $((SECONDS - start)) s"
}
