# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of each Debian
# package, before it is packed:
#  - the programs lose the relative run path of a prefix install: in the
#    package the library is in the system's library path;
#  - each package gets usr/share/doc/<package>/copyright, machine-readable
#    with the text of LICENSE, and changelog.Debian.gz from
#    cmake/debian/changelog, compressed without a time stamp.

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(root "${CPACK_TEMPORARY_DIRECTORY}/${component}")
  if(NOT IS_DIRECTORY "${root}")
    continue()
  endif()

  file(GLOB programs "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
  foreach(program IN LISTS programs)
    file(READ "${program}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")   # ELF; scripts have no run path
      file(RPATH_REMOVE FILE "${program}")
    endif()
  endforeach()

  set(doc "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  file(MAKE_DIRECTORY "${doc}")

  # The licence text of LICENSE, from its first paragraph, as a
  # continuation of the License field.
  file(READ "${CPACK_MORVANE_LICENSE}" text)
  string(FIND "${text}" "Permission" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  # The years of the oldest and the newest changelog entry.
  file(STRINGS "${CPACK_MORVANE_CHANGELOG}" dates REGEX "^ -- ")
  list(TRANSFORM dates REPLACE ".* ([0-9][0-9][0-9][0-9]) [0-9:]+ [-+][0-9]+$" "\\1")
  list(GET dates -1 first)
  list(GET dates 0 last)
  set(years "${first}")
  if(NOT last STREQUAL first)
    set(years "${first}-${last}")
  endif()
  file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: libmorvaneapi

Files: *
Copyright: ${years} libmorvaneapi developers
License: Expat
${text}\n")

  execute_process(COMMAND gzip -9n -c "${CPACK_MORVANE_CHANGELOG}"
    OUTPUT_FILE "${doc}/changelog.Debian.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of ${CPACK_MORVANE_CHANGELOG} failed: ${status}")
  endif()
endforeach()
