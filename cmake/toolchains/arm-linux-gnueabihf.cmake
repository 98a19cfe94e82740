# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cross build for 32-bit little-endian ARM Linux (armhf) with Debian's
# g++-arm-linux-gnueabihf. Debian's cross compiler knows its target root
# (/usr/arm-linux-gnueabihf, the C and C++ libraries) by itself; CMake's
# searches for libraries, headers and packages are confined to that root,
# and pkg-config reads no .pc file of the build machine.
#
# MORVANE_ARM_SYSROOT, optional, names a sysroot made by scripts/arm-sysroot
# with the target's libzip, expat, libcrypto and knxd client library: it
# becomes CMAKE_SYSROOT and a second search root, pkg-config looks only
# there, and its headers are system headers. Without it, the build
# has none of these (morvane-value without project, log of ETS exports and
# the knxd commands).
#
# Test programs run under Debian's qemu-user: CTest and gtest_discover_tests
# prefix every target executable with CMAKE_CROSSCOMPILING_EMULATOR, so
# `ctest` in an ARM build directory runs the whole suite under emulation.
# qemu-arm -L takes the target root, or the sysroot's emulator/ folder,
# which joins the cross toolchain's libraries and the sysroot's.
#
#   scripts/arm-sysroot build/arm-sysroot
#   cmake -S . -B build/arm \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake \
#     -DMORVANE_ARM_SYSROOT=build/arm-sysroot

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(MORVANE_ARM_TRIPLET arm-linux-gnueabihf)
set(MORVANE_ARM_ROOT "/usr/${MORVANE_ARM_TRIPLET}")

set(CMAKE_C_COMPILER "${MORVANE_ARM_TRIPLET}-gcc")
set(CMAKE_CXX_COMPILER "${MORVANE_ARM_TRIPLET}-g++")

set(CMAKE_FIND_ROOT_PATH "${MORVANE_ARM_ROOT}")
set(MORVANE_ARM_EMULATOR_ROOT "${MORVANE_ARM_ROOT}")
# pkg-config: no .pc file of the build machine; with a sysroot, its own.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "${MORVANE_ARM_ROOT}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# try_compile projects read this file again: they get the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_ARM_SYSROOT)
if(MORVANE_ARM_SYSROOT)
  get_filename_component(_morvane_sysroot "${MORVANE_ARM_SYSROOT}" ABSOLUTE
                         BASE_DIR "${CMAKE_SOURCE_DIR}")
  if(NOT EXISTS "${_morvane_sysroot}/packages.txt")
    message(FATAL_ERROR "MORVANE_ARM_SYSROOT: ${_morvane_sysroot} is no sysroot "
            "made by scripts/arm-sysroot; make it with: "
            "scripts/arm-sysroot ${MORVANE_ARM_SYSROOT}")
  endif()
  set(MORVANE_ARM_SYSROOT "${_morvane_sysroot}")
  set(CMAKE_SYSROOT "${_morvane_sysroot}")
  list(APPEND CMAKE_FIND_ROOT_PATH "${_morvane_sysroot}")
  # Debian's cross compiler searches no sysroot/usr/include by itself: the
  # sysroot's headers are system headers, as /usr/include natively. The
  # sysroot holds no C or C++ library headers to stand in the way of the
  # compiler's own.
  foreach(_morvane_lang C CXX)
    set(CMAKE_${_morvane_lang}_STANDARD_INCLUDE_DIRECTORIES
        "${_morvane_sysroot}/usr/include/${MORVANE_ARM_TRIPLET}"
        "${_morvane_sysroot}/usr/include")
  endforeach()
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${_morvane_sysroot}")
  set(ENV{PKG_CONFIG_LIBDIR}
      "${_morvane_sysroot}/usr/lib/${MORVANE_ARM_TRIPLET}/pkgconfig:${_morvane_sysroot}/usr/lib/pkgconfig:${_morvane_sysroot}/usr/share/pkgconfig")
  set(MORVANE_ARM_EMULATOR_ROOT "${_morvane_sysroot}/emulator")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The dynamic loader and shared libraries of the target are looked up
# under the emulator's root (-L); binfmt need not be registered.
find_program(MORVANE_QEMU_ARM qemu-arm)
if(NOT MORVANE_QEMU_ARM)
  message(WARNING "qemu-arm not found (Debian package qemu-user): ARM test "
                  "programs cannot be run or discovered on this machine")
  set(MORVANE_QEMU_ARM qemu-arm)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${MORVANE_QEMU_ARM};-L;${MORVANE_ARM_EMULATOR_ROOT}")
