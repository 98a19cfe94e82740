# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# GoogleTest for the tests, as the targets GTest::gtest and GTest::gtest_main.
#
# On the host the installed package (libgtest-dev) is used. When cross
# compiling that package is of no use (its libraries are built for the host),
# and when it is absent, GoogleTest is built from Debian's sources
# (package googletest, /usr/src/googletest) with the project's compiler.
# Nothing is downloaded.

if(TARGET GTest::gtest AND TARGET GTest::gtest_main)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
endif()

if(NOT (TARGET GTest::gtest AND TARGET GTest::gtest_main))
  set(MORVANE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
      "GoogleTest sources, built when the installed package cannot be used")
  if(NOT EXISTS "${MORVANE_GTEST_SOURCE_DIR}/googletest/CMakeLists.txt")
    message(FATAL_ERROR
      "GoogleTest not found: no usable installed package and no sources in "
      "${MORVANE_GTEST_SOURCE_DIR}. Install the Debian package 'googletest' "
      "(and 'libgtest-dev' for host builds), or set MORVANE_GTEST_SOURCE_DIR.")
  endif()
  message(STATUS "GoogleTest: building from ${MORVANE_GTEST_SOURCE_DIR}")

  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # The project's warning flags are for its own code only.
  set(morvane_saved_cxx_flags "${CMAKE_CXX_FLAGS}")
  string(REPLACE "-Werror" "" CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS}")
  add_subdirectory("${MORVANE_GTEST_SOURCE_DIR}"
                   "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL)
  set(CMAKE_CXX_FLAGS "${morvane_saved_cxx_flags}")
  unset(morvane_saved_cxx_flags)
endif()
