# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The compiler warnings of the project's own code, in one interface target,
# morvane_warnings. morvane_add_warnings(DIR) links it into every target
# defined in DIR and its subdirectories that lie inside the project's
# sources, so a new library, test or tool gets the same warnings without a
# line of its own; code from elsewhere (GoogleTest built from Debian's
# sources) keeps its own flags, and nothing reaches a consumer of the
# installed library.
#
#   MORVANE_WERROR  warnings are errors (the presets and CI turn it on)

option(MORVANE_WERROR "Treat compiler warnings as errors" OFF)

add_library(morvane_warnings INTERFACE)
target_compile_options(morvane_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra>
  $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<BOOL:${MORVANE_WERROR}>>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  # GCC's notes that the passing of some aggregates changed in GCC 7 are
  # about calls between objects built by different compilers, not a fault.
  target_compile_options(morvane_warnings INTERFACE -Wno-psabi)
endif()

function(morvane_add_warnings dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:morvane_warnings>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE inside)
    if(inside)
      morvane_add_warnings("${subdir}")
    endif()
  endforeach()
endfunction()
