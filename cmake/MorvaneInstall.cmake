# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Install rules of libmorvaneapi, split into the components that become the
# Debian packages (cmake/MorvanePackaging.cmake):
#   runtime  libmorvaneapi.so.1.0.0 and its SONAME link libmorvaneapi.so.1
#   dev      the headers, the link libmorvaneapi.so, the CMake package
#            MorvaneApi and morvaneapi.pc
#   tools    the command-line programs and their manual pages
#
# Every installed file refers to the others by relative paths only, so an
# installed tree keeps working when its prefix is moved or copied elsewhere:
# the programs find the library through the run path $ORIGIN/../lib (the
# library folder relative to the program's own). The Debian packages drop
# it again (cmake/MorvanePackageStaging.cmake): there the library is in the
# system's path.

include(CMakePackageConfigHelpers)

set(MORVANE_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/MorvaneApi"
    CACHE STRING "Where to install MorvaneApiConfig.cmake, relative to the prefix")
set(MORVANE_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
    CACHE STRING "Where to install morvaneapi.pc, relative to the prefix")
mark_as_advanced(MORVANE_CMAKE_DIR MORVANE_PKGCONFIG_DIR)

install(TARGETS morvaneapi
  EXPORT MorvaneApiTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT runtime
    NAMELINK_COMPONENT dev)

install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/morvane"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  COMPONENT dev
  FILES_MATCHING PATTERN "*.h")

# CMake package: find_package(MorvaneApi 1) gives MorvaneApi::morvaneapi.
install(EXPORT MorvaneApiTargets
  NAMESPACE MorvaneApi::
  DESTINATION "${MORVANE_CMAKE_DIR}"
  COMPONENT dev)

configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/MorvaneApiConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/MorvaneApiConfig.cmake"
  INSTALL_DESTINATION "${MORVANE_CMAKE_DIR}")

# Versions 1.x all share the SONAME libmorvaneapi.so.1. The file also records
# the pointer size, so a 64-bit consumer skips an armhf install.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/MorvaneApiConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion)

install(FILES
    "${PROJECT_BINARY_DIR}/MorvaneApiConfig.cmake"
    "${PROJECT_BINARY_DIR}/MorvaneApiConfigVersion.cmake"
  DESTINATION "${MORVANE_CMAKE_DIR}"
  COMPONENT dev)

# pkg-config: the prefix is found from the .pc file's own directory.
function(morvane_pkgconfig_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

if(IS_ABSOLUTE "${MORVANE_PKGCONFIG_DIR}")
  set(MORVANE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH _morvane_up "/-/${MORVANE_PKGCONFIG_DIR}" "/-")
  set(MORVANE_PC_PREFIX "\${pcfiledir}/${_morvane_up}")
  string(REGEX REPLACE "/$" "" MORVANE_PC_PREFIX "${MORVANE_PC_PREFIX}")
endif()
morvane_pkgconfig_path(MORVANE_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
morvane_pkgconfig_path(MORVANE_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/morvaneapi.pc.in"
               "${PROJECT_BINARY_DIR}/morvaneapi.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/morvaneapi.pc"
  DESTINATION "${MORVANE_PKGCONFIG_DIR}"
  COMPONENT dev)

# The command-line tool and its manual page, compressed as Debian has them.
if(TARGET morvane-value)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(_morvane_rpath "${CMAKE_INSTALL_LIBDIR}")
  else()
    file(RELATIVE_PATH _morvane_rpath "/-/${CMAKE_INSTALL_BINDIR}"
         "/-/${CMAKE_INSTALL_LIBDIR}")
    set(_morvane_rpath "$ORIGIN/${_morvane_rpath}")
  endif()
  set_target_properties(morvane-value PROPERTIES INSTALL_RPATH "${_morvane_rpath}")
  install(TARGETS morvane-value
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)

  find_program(MORVANE_GZIP gzip REQUIRED)
  mark_as_advanced(MORVANE_GZIP)
  set(_morvane_man_source "${PROJECT_SOURCE_DIR}/tools/morvane-value/morvane-value.1")
  set(_morvane_man "${PROJECT_BINARY_DIR}/man/morvane-value.1")
  add_custom_command(OUTPUT "${_morvane_man}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_morvane_man_source}" "${_morvane_man}"
    COMMAND "${MORVANE_GZIP}" -9nf "${_morvane_man}"
    DEPENDS "${_morvane_man_source}"
    COMMENT "Compressing the manual page morvane-value.1"
    VERBATIM)
  add_custom_target(morvane-value-man ALL DEPENDS "${_morvane_man}.gz")
  install(FILES "${_morvane_man}.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)
  if(BUILD_TESTING)
    add_test(NAME morvane-value:manual-page
      COMMAND "${CMAKE_COMMAND}" "-DTOOL=$<TARGET_FILE:morvane-value>"
              "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
              "-DPAGE=${_morvane_man_source}"
              -P "${CMAKE_CURRENT_LIST_DIR}/MorvaneManPageCheck.cmake")
  endif()
endif()
