# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The packaging stage's checks of the knxd parts, sourced by
# .ci/stages/70-package.sh (which defines fail):
#   knxd_example_check PREFIX LIBDIR WORKDIR CXXFLAGS  builds examples/knxd
#       against the installed tree in PREFIX and runs it on a knxd of its own
#   knxd_depends_check LABEL DEB_DIR HAVE_KNXD  morvane-tools depends on
#       knxd's client library (package knxd-tools) exactly when the tool was
#       built with it (HAVE_KNXD: the build's MORVANE_HAVE_KNXD)

knxd_example_check() {
  local prefix=$1 lib=$2 work=$3 flags=$4
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  echo "-- knxd client example through find_package(MorvaneApi), run on a knxd"
  cmake -S "$root/examples/knxd" -B "$work" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$work" >/dev/null
  LD_LIBRARY_PATH=$lib python3 "$root/tools/morvane-value/tests/knxd/check_client_example.py" \
    "$work/morvane-knxd-client" || fail "knxd client example"
}

knxd_depends_check() {
  local label=$1 deb depends
  deb=$(find "$2" -maxdepth 1 -name 'morvane-tools_*.deb' | head -1)
  [ -n "$deb" ] || fail "$label: no morvane-tools package in $2"
  depends=$(dpkg-deb -f "$deb" Depends)
  if [ "$3" = ON ]; then
    [[ $depends == *knxd-tools* ]] ||
      fail "$label: morvane-tools built with knxd lacks knxd-tools: $depends"
  else
    [[ $depends != *knxd* ]] ||
      fail "$label: morvane-tools built without knxd depends on it: $depends"
  fi
  echo "$label: morvane-tools Depends fits a build with MORVANE_HAVE_KNXD=$3"
}
