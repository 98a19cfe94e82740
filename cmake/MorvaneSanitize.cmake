# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Sanitizer builds: MORVANE_SANITIZE names the sanitizers as -fsanitize=
# takes them ("address,undefined", "thread"). Every target of the project
# is compiled and linked with them, frame pointers kept and every finding
# fatal (-fno-sanitize-recover=all), with GCC and with clang.
#
# clang links its sanitizer runtimes into executables only, so the shared
# library's references to them stay undefined until a program loads it:
# morvane_sanitize_library() lifts the library's --no-undefined for such a
# build (also when the sanitizers come from CMAKE_CXX_FLAGS). GCC links its
# shared runtimes into the library and needs nothing.

set(MORVANE_SANITIZE "" CACHE STRING
    "Sanitizers to build with, as -fsanitize= takes them (address,undefined)")

if(MORVANE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    message(FATAL_ERROR "MORVANE_SANITIZE needs GCC or clang, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=${MORVANE_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MORVANE_SANITIZE})
  message(STATUS "MorvaneApi: sanitizers ${MORVANE_SANITIZE}")
endif()

function(morvane_sanitize_library target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND
     (MORVANE_SANITIZE OR CMAKE_CXX_FLAGS MATCHES "-fsanitize="))
    # After the library's own --no-undefined on the link line.
    target_link_options(${target} PRIVATE "LINKER:-z,undefs")
  endif()
endfunction()
