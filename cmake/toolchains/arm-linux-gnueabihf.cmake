# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cross build for 32-bit little-endian ARM Linux (armhf) with Debian's
# g++-arm-linux-gnueabihf. Debian's cross compiler knows its target root
# (/usr/arm-linux-gnueabihf) by itself, so no --sysroot is passed; CMake's
# searches for libraries, headers and packages are confined to that root.
#
# Test programs run under Debian's qemu-user: CTest and gtest_discover_tests
# prefix every target executable with CMAKE_CROSSCOMPILING_EMULATOR, so
# `ctest` in an ARM build directory runs the whole suite under emulation.
#
#   cmake -S . -B build/arm \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(MORVANE_ARM_TRIPLET arm-linux-gnueabihf)
set(MORVANE_ARM_ROOT "/usr/${MORVANE_ARM_TRIPLET}")

set(CMAKE_C_COMPILER "${MORVANE_ARM_TRIPLET}-gcc")
set(CMAKE_CXX_COMPILER "${MORVANE_ARM_TRIPLET}-g++")

set(CMAKE_FIND_ROOT_PATH "${MORVANE_ARM_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The dynamic loader and shared libraries of the target are looked up
# under its root (-L); binfmt need not be registered.
find_program(MORVANE_QEMU_ARM qemu-arm)
if(NOT MORVANE_QEMU_ARM)
  message(WARNING "qemu-arm not found (Debian package qemu-user): ARM test "
                  "programs cannot be run or discovered on this machine")
  set(MORVANE_QEMU_ARM qemu-arm)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${MORVANE_QEMU_ARM};-L;${MORVANE_ARM_ROOT}")
