# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Debian packages, one per install component (cmake/MorvaneInstall.cmake):
#   libmorvaneapi1     runtime  the shared object
#   libmorvaneapi-dev  dev      headers, .so link, CMake and pkg-config files
#   morvane-tools      tools    the command-line programs
# `cpack -G DEB` in a build directory writes them. An ARM cross build
# (cmake/toolchains/arm-linux-gnueabihf.cmake) gives armhf packages.
# Configure package builds with -DCMAKE_INSTALL_PREFIX=/usr, so that the
# library goes to Debian's multiarch folder (usr/lib/<triplet>).
#
# Besides what CPack does by itself: each package has a copyright file and
# changelog.Debian.gz and the programs no run path
# (cmake/MorvanePackageStaging.cmake); the runtime package uses dpkg's
# ldconfig trigger (cmake/MorvanePackageLdconfig.cmake); a cross build
# derives the run-time Depends from the symbol versions the binaries need
# (scripts/deb-depends), as dpkg-shlibdeps does in a native build.

set(MORVANE_PACKAGE_MAINTAINER
    "libmorvaneapi developers <maintainers@libmorvaneapi.invalid>"
    CACHE STRING "Maintainer field of the Debian packages: name <address>")

# The packages' version is that of the newest entry of cmake/debian/changelog:
# the project's version and a Debian revision (1.0.0-1).
set(MORVANE_DEBIAN_CHANGELOG "${CMAKE_CURRENT_LIST_DIR}/debian/changelog")
file(STRINGS "${MORVANE_DEBIAN_CHANGELOG}" _morvane_changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." _morvane_version_re "${PROJECT_VERSION}")
if(NOT _morvane_changelog_top MATCHES "^libmorvaneapi \\((${_morvane_version_re})-([0-9A-Za-z.+~]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog starts with '${_morvane_changelog_top}'; "
          "add an entry for version ${PROJECT_VERSION}-<Debian revision> first")
endif()
set(_morvane_deb_version "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
set(MORVANE_DEBIAN_REVISION "${CMAKE_MATCH_2}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MORVANE_DEBIAN_CHANGELOG}")

set(CPACK_PACKAGE_NAME "libmorvaneapi")
set(CPACK_PACKAGE_VENDOR "libmorvaneapi developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${MORVANE_DEBIAN_REVISION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_COMPONENTS_ALL runtime dev)
if(TARGET morvane-value)
  list(APPEND CPACK_COMPONENTS_ALL tools)
endif()

set(MORVANE_RUNTIME_PACKAGE "libmorvaneapi${PROJECT_VERSION_MAJOR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "${MORVANE_RUNTIME_PACKAGE}")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME "libmorvaneapi-dev")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME "morvane-tools")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)

# Each package's Description: is the project's one-line summary followed by
# these lines.
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"The shared library libmorvaneapi.so.1. It encodes and decodes the payloads
of KNX group telegrams in the KNX datapoint formats and gives the sizes of
KNX property datatypes.")
set(CPACK_COMPONENT_DEV_DESCRIPTION
"Development files: the headers <morvane/...>, the CMake package MorvaneApi
(find_package) and the pkg-config file morvaneapi.")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"Command-line tools that encode and decode KNX group telegram payloads.")

# The runtime package declares its SONAME (DEBIAN/shlibs), so dpkg-shlibdeps
# of other packages finds it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${MORVANE_RUNTIME_PACKAGE} (= ${_morvane_deb_version})")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "${MORVANE_RUNTIME_PACKAGE} (>= ${PROJECT_VERSION})")
if(MORVANE_HAVE_KNXD AND MORVANE_KNXD_PACKAGE_DEPENDS)
  # cmake/MorvaneKnxd.cmake: no shared library brings it in.
  string(APPEND CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
         ", ${MORVANE_KNXD_PACKAGE_DEPENDS}")
endif()

if(CMAKE_CROSSCOMPILING)
  # CPack would take the build machine's architecture, and dpkg-shlibdeps
  # would name the cross toolchain's packages (libc6-armhf-cross).
  if(NOT DEFINED CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
    else()
      message(WARNING "Cross build for ${CMAKE_SYSTEM_PROCESSOR}: pass "
              "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=<Debian architecture>")
    endif()
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  # The Depends come from the built binaries when cpack runs
  # (cmake/MorvanePackageDepends.cmake.in).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The target's libraries: the cross toolchain's root, then the multiarch
  # folder where packages of the target architecture (libfoo:armhf) go.
  list(GET CMAKE_FIND_ROOT_PATH 0 _morvane_target_root)
  set(MORVANE_DEB_DEPENDS_COMMAND
    "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/deb-depends" generate
    --objdump "${CMAKE_OBJDUMP}" --libdir "${_morvane_target_root}/lib"
    --own "libmorvaneapi.so.${PROJECT_VERSION_MAJOR}")
  if(CMAKE_LIBRARY_ARCHITECTURE)
    list(APPEND MORVANE_DEB_DEPENDS_COMMAND
         --libdir "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
  # A sysroot of scripts/arm-sysroot (libzip, expat, libcrypto, knxd's
  # client library): its libraries and their packages.
  if(CMAKE_SYSROOT AND CMAKE_LIBRARY_ARCHITECTURE)
    list(APPEND MORVANE_DEB_DEPENDS_COMMAND --sysroot "${CMAKE_SYSROOT}"
         --libdir "${CMAKE_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}"
         --libdir "${CMAKE_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
  configure_file("${CMAKE_CURRENT_LIST_DIR}/MorvanePackageDepends.cmake.in"
                 "${PROJECT_BINARY_DIR}/MorvanePackageDepends.cmake.gen" @ONLY)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/MorvanePackageDepends.cmake"
       INPUT "${PROJECT_BINARY_DIR}/MorvanePackageDepends.cmake.gen")
  set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/MorvanePackageDepends.cmake")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # dpkg-shlibdeps finds libmorvaneapi.so.1, which the tools need, in this
  # build rather than among the installed packages.
  get_target_property(_morvane_lib_dir morvaneapi LIBRARY_OUTPUT_DIRECTORY)
  if(NOT _morvane_lib_dir)
    get_target_property(_morvane_lib_dir morvaneapi BINARY_DIR)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${_morvane_lib_dir}")
endif()

set(CPACK_MORVANE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_MORVANE_CHANGELOG "${MORVANE_DEBIAN_CHANGELOG}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/MorvanePackageStaging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/MorvanePackageLdconfig.cmake")

include(CPack)
