# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# morvane_check_zip_aes(TARGET): stops the configuration unless the libzip of
# TARGET can decrypt AES-256 members (ETS 6 protects projects with AES). On
# a cross build the check program cannot run on the host, so only its
# compilation is checked there.

include(CheckCXXSourceRuns)
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

function(morvane_check_zip_aes target)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_LIBRARIES ${target})
  set(CMAKE_REQUIRED_QUIET ON)
  set(source [[
    #include <zip.h>
    int main() { return zip_encryption_method_supported(ZIP_EM_AES_256, 0) ? 0 : 1; }
  ]])
  if(CMAKE_CROSSCOMPILING)
    check_cxx_source_compiles("${source}" MORVANE_ZIP_HAS_AES)
  else()
    check_cxx_source_runs("${source}" MORVANE_ZIP_HAS_AES)
  endif()
  cmake_pop_check_state()
  if(NOT MORVANE_ZIP_HAS_AES)
    message(FATAL_ERROR
      "libzip cannot decrypt AES-256 zip members, which ETS 6 uses for "
      "protected projects; install a libzip built with a crypto backend "
      "(Debian: libzip-dev)")
  endif()
  message(STATUS "libzip decrypts AES-256 zip members: yes")
endfunction()
