# Debian packages, one per install component (cmake/MorvaneInstall.cmake):
#   libmorvaneapi1     runtime  the shared object
#   libmorvaneapi-dev  dev      headers, .so link, CMake and pkg-config files
#   morvane-tools      tools    the command-line programs
# `cpack -G DEB` in a build directory writes them. An ARM cross build
# (cmake/toolchains/arm-linux-gnueabihf.cmake) gives armhf packages.

set(MORVANE_PACKAGE_MAINTAINER "libmorvaneapi developers"
    CACHE STRING "Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME "libmorvaneapi")
set(CPACK_PACKAGE_VENDOR "libmorvaneapi developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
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
# of other packages finds it; installing it runs ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${MORVANE_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "${MORVANE_RUNTIME_PACKAGE} (>= ${PROJECT_VERSION})")

if(CMAKE_CROSSCOMPILING)
  # CPack would take the build machine's architecture, and dpkg-shlibdeps
  # cannot read the target's libraries from the cross toolchain.
  if(NOT DEFINED CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
    else()
      message(WARNING "Cross build for ${CMAKE_SYSTEM_PROCESSOR}: pass "
              "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=<Debian architecture>")
    endif()
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  string(APPEND CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
         ", libc6, libgcc-s1, libstdc++6")
  # knxd's client library libeibclient.so.0 is in Debian's knxd-tools.
  if(MORVANE_HAVE_KNXD)
    string(APPEND CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS ", knxd-tools")
  endif()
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

include(CPack)
