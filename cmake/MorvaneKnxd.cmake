# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# knxd's development files (Debian package knxd-dev) for the monitor, write
# and read commands of morvane-value. MORVANE_KNXD is AUTO (use them when
# found), ON (missing ones are an error) or OFF. Defines MORVANE_HAVE_KNXD
# (in the cache, for packaging and CI) and, when true, the imported target
# Morvane::eibclient (knxd's client library, for the tests' second client)
# and MORVANE_KNXD_PACKAGE_DEPENDS, the Depends of morvane-tools.
# morvane-value speaks knxd's protocol itself (telegrams/knxd_link.cc): it
# takes the message types from the header eibtypes.h beside eibclient.h
# and links no knxd library. Its package still depends on knxd-tools
# (knxtool, which feeds `log -`), as it did when the tool linked
# libeibclient, now named here rather than found by dpkg-shlibdeps.
# knxd ships no pkg-config file, so the library and header are looked up
# directly; a cross build finds them only in the target's root.

set(MORVANE_KNXD AUTO CACHE STRING
    "knxd support in morvane-value: AUTO, ON (required) or OFF")
set_property(CACHE MORVANE_KNXD PROPERTY STRINGS AUTO ON OFF)
string(TOUPPER "${MORVANE_KNXD}" _morvane_knxd)
if(NOT _morvane_knxd MATCHES "^(AUTO|ON|OFF)$")
  message(FATAL_ERROR "MORVANE_KNXD is '${MORVANE_KNXD}': use AUTO, ON or OFF")
endif()

set(_morvane_have_knxd OFF)
if(NOT _morvane_knxd STREQUAL "OFF")
  find_path(MORVANE_EIBCLIENT_INCLUDE_DIR eibclient.h)
  find_library(MORVANE_EIBCLIENT_LIBRARY eibclient)
  if(MORVANE_EIBCLIENT_INCLUDE_DIR AND MORVANE_EIBCLIENT_LIBRARY)
    set(_morvane_have_knxd ON)
    if(NOT TARGET Morvane::eibclient)
      add_library(Morvane::eibclient UNKNOWN IMPORTED GLOBAL)
      set_target_properties(Morvane::eibclient PROPERTIES
        IMPORTED_LOCATION "${MORVANE_EIBCLIENT_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MORVANE_EIBCLIENT_INCLUDE_DIR}")
    endif()
    message(STATUS "knxd client library: ${MORVANE_EIBCLIENT_LIBRARY}")
  elseif(_morvane_knxd STREQUAL "ON")
    message(FATAL_ERROR "MORVANE_KNXD is ON but libeibclient was not found "
            "(Debian package knxd-dev; library: ${MORVANE_EIBCLIENT_LIBRARY}, "
            "header: ${MORVANE_EIBCLIENT_INCLUDE_DIR})")
  else()
    message(STATUS "knxd client library not found: morvane-value is built "
            "without knxd's link: monitor, write and read take KNXnet/IP tunnels only "
            "(Debian package knxd-dev)")
  endif()
endif()
set(MORVANE_HAVE_KNXD ${_morvane_have_knxd} CACHE INTERNAL
    "Whether morvane-value is built with knxd support")
if(_morvane_have_knxd)
  set(_morvane_knxd_depends "knxd-tools")
else()
  set(_morvane_knxd_depends "")
endif()
set(MORVANE_KNXD_PACKAGE_DEPENDS "${_morvane_knxd_depends}" CACHE INTERNAL
    "Depends of morvane-tools for knxd support")
