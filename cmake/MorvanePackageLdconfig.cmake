# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the finished Debian packages.
# CPack gives a package with a shared library in the system's library path
# maintainer scripts that call ldconfig; Debian has dpkg run ldconfig once
# through its trigger instead. The runtime package is repacked with the
# trigger and without those scripts; its files are unchanged.

set(runtime "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}_")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  string(FIND "${name}" "${runtime}" at)
  if(NOT at EQUAL 0)
    continue()
  endif()

  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -R ${deb} failed")
  endif()
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  file(WRITE "${tree}/DEBIAN/triggers" "activate-noawait ldconfig\n")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b "${tree}" "${deb}"
    OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -b ${tree} failed")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
