# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The install folders (GNUInstallDirs). For the prefix /usr GNUInstallDirs
# picks Debian's multiarch library folder lib/<triplet>, but not in a cross
# build; there it is set the same way, so that the armhf packages put the
# library into usr/lib/arm-linux-gnueabihf.

if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE AND
   CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
      "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
