# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# knxd's client library (libeibclient, Debian package knxd-dev) for the
# monitor, write and read commands of morvane-value. MORVANE_KNXD is AUTO
# (use it when found), ON (a missing library is an error) or OFF. Defines
# MORVANE_HAVE_KNXD (in the cache, for packaging and CI) and, when true,
# the imported target Morvane::eibclient.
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
            "without monitor, write and read (Debian package knxd-dev)")
  endif()
endif()
set(MORVANE_HAVE_KNXD ${_morvane_have_knxd} CACHE INTERNAL
    "Whether morvane-value is built with knxd's client library")
