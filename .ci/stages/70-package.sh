#!/usr/bin/env bash
# Packaging: install the host build to a prefix and move it, build and run
# the examples against the moved tree through find_package and through
# pkg-config, then build the Debian packages for the host and, from the ARM
# build directory, for armhf, check them with dpkg-deb, and build and run
# the examples for armhf against the armhf packages under qemu-arm.
set -Eeuo pipefail

root=$(pwd)
host_build=$root/build/packaging
# The ARM stage leaves its build in build/arm (preset arm); without it this
# stage makes a library-only ARM build of its own.
arm_build=${MORVANE_ARM_BUILD:-$root/build/arm}
[ -f "$arm_build/CMakeCache.txt" ] || arm_build=$host_build/arm
check=$host_build/check
version=1.0.0
arm_root=/usr/arm-linux-gnueabihf
warnings="-Wall -Wextra -Wpedantic -Werror"

fail() {
  echo "70-package: FAILED: $*" >&2
  exit 1
}
trap 'echo "70-package: FAILED: command at line $LINENO exited with $?" >&2' ERR

cache_value() {  # cache_value BUILD_DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# run_examples LABEL BIN_DIR LIB_DIR [EMULATOR...]: the examples decode and
# encode known payloads, and a size mismatch thrown in the library is caught
# in the program.
run_examples() {
  local label=$1 bin=$2 lib=$3
  shift 3
  local cases=(
    "morvane-receive float16 0C 1A|21.00"
    "morvane-send float16 21|0C 1A"
    "morvane-send time 12 30 5 1|2C 1E 05"
    "morvane-receive time 2C 1E 05|12:30:05 day 1"
    "morvane-send string KNX|4B 4E 58 00 00 00 00 00 00 00 00 00 00 00"
  )
  local c args want got
  for c in "${cases[@]}"; do
    args=${c%%|*}
    want=${c#*|}
    # shellcheck disable=SC2086
    got=$(LD_LIBRARY_PATH=$lib "$@" "$bin"/$args) ||
      fail "$label: '$args' exited with $?"
    [ "$got" = "$want" ] || fail "$label: '$args' printed '$got', expected '$want'"
  done
  local err status=0
  err=$(LD_LIBRARY_PATH=$lib "$@" "$bin"/morvane-receive float16 0C 1A 00 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 1 ] && [[ $err == *"Size mismatch"* ]] ||
    fail "$label: a 24-bit payload read as float16 gave exit $status, '$err'"
  echo "$label: examples run correctly"
}

# check_debs LABEL DIR ARCH LIBDIR MACHINE [EMULATOR...]: the three packages
# exist with the architecture, dependencies and files they should have, and
# unpacked into DIR/root the packaged tool runs on the packaged library.
check_debs() {
  local label=$1 dir=$2 arch=$3 libdir=usr/$4 machine=$5
  shift 5
  local runtime=$dir/libmorvaneapi1_${version}_$arch.deb
  local dev=$dir/libmorvaneapi-dev_${version}_$arch.deb
  local tools=$dir/morvane-tools_${version}_$arch.deb
  local deb
  for deb in "$runtime" "$dev" "$tools"; do
    [ -f "$deb" ] || fail "$label: $(basename "$deb") was not built (have: $(ls "$dir"))"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
      fail "$label: $(basename "$deb") has Architecture: $(dpkg-deb -f "$deb" Architecture)"
    dpkg-deb -I "$deb" >/dev/null
  done

  [[ $(dpkg-deb -f "$dev" Depends) == *"libmorvaneapi1 (= $version)"* ]] ||
    fail "$label: libmorvaneapi-dev Depends: $(dpkg-deb -f "$dev" Depends)"
  [[ $(dpkg-deb -f "$tools" Depends) == *"libmorvaneapi1 (>= $version)"* ]] ||
    fail "$label: morvane-tools Depends: $(dpkg-deb -f "$tools" Depends)"
  dpkg-deb -I "$runtime" shlibs | grep -qx "libmorvaneapi 1 libmorvaneapi1 (>= $version)" ||
    fail "$label: libmorvaneapi1 has no shlibs entry for libmorvaneapi.so.1"

  # dpkg-deb -c lines end in "./path" or "./path -> target".
  contents() { dpkg-deb -c "$1" | sed -E 's/^([^ ]+ +){5}//'; }
  expect() {  # expect DEB CONTENTS PATH...
    local deb=$1 list=$2 p
    shift 2
    for p in "$@"; do
      grep -qxF "./$p" <<<"$list" || fail "$label: $(basename "$deb") lacks ./$p"
    done
  }
  local list
  list=$(contents "$runtime")
  expect "$runtime" "$list" "$libdir/libmorvaneapi.so.1.0.0" \
    "$libdir/libmorvaneapi.so.1 -> libmorvaneapi.so.1.0.0"
  ! grep -qE 'include/|\.so ->|cmake|pkgconfig|bin/' <<<"$list" ||
    fail "$label: libmorvaneapi1 holds development files or programs:"$'\n'"$list"
  list=$(contents "$dev")
  expect "$dev" "$list" "$libdir/libmorvaneapi.so -> libmorvaneapi.so.1" \
    "$libdir/cmake/MorvaneApi/MorvaneApiConfig.cmake" \
    "$libdir/cmake/MorvaneApi/MorvaneApiConfigVersion.cmake" \
    "$libdir/cmake/MorvaneApi/MorvaneApiTargets.cmake" \
    "$libdir/pkgconfig/morvaneapi.pc"
  local h
  for h in "$root"/include/morvane/*.h; do
    expect "$dev" "$list" "usr/include/morvane/$(basename "$h")"
  done
  ! grep -qE '/libmorvaneapi\.so\.1' <<<"$list" || fail "$label: libmorvaneapi-dev holds the shared object"
  list=$(contents "$tools")
  expect "$tools" "$list" "usr/bin/morvane-value"
  ! grep -qE 'libmorvaneapi|include/' <<<"$list" ||
    fail "$label: morvane-tools holds library files"

  local x=$dir/root
  rm -rf "$x"
  for deb in "$runtime" "$dev" "$tools"; do
    dpkg-deb -x "$deb" "$x"
  done
  file -L "$x/$libdir/libmorvaneapi.so.1" | grep -q "$machine" ||
    fail "$label: packaged library is not $machine: $(file -L "$x/$libdir/libmorvaneapi.so.1")"
  LD_LIBRARY_PATH=$x/$libdir "$@" "$x/usr/bin/morvane-value" list >/dev/null ||
    fail "$label: the packaged morvane-value does not run on the packaged library"
  echo "$label: packages $(cd "$dir" && echo *.deb) are complete"
}

echo "-- host build in $host_build"
cmake -S "$root" -B "$host_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$host_build" -j"$(nproc)" >/dev/null
host_libdir=$(cache_value "$host_build" CMAKE_INSTALL_LIBDIR)

echo "-- install to a prefix, then move the prefix"
rm -rf "$check" && mkdir -p "$check"
cmake --install "$host_build" --prefix "$check/installed" >/dev/null
mv "$check/installed" "$check/moved"
prefix=$check/moved
lib=$prefix/$host_libdir
[ -f "$lib/libmorvaneapi.so.1.0.0" ] && [ ! -L "$lib/libmorvaneapi.so.1.0.0" ] ||
  fail "installed tree lacks $host_libdir/libmorvaneapi.so.1.0.0"
[ "$(readlink "$lib/libmorvaneapi.so.1")" = libmorvaneapi.so.1.0.0 ] &&
  [ "$(readlink "$lib/libmorvaneapi.so")" = libmorvaneapi.so.1 ] ||
  fail "installed symlinks are wrong: $(ls -l "$lib" | grep libmorvaneapi)"
readelf -d "$lib/libmorvaneapi.so.1.0.0" | grep -q 'SONAME.*\[libmorvaneapi\.so\.1\]' ||
  fail "libmorvaneapi.so.1.0.0 has no SONAME libmorvaneapi.so.1"
if grep -rlF "$check/installed" "$prefix"; then
  fail "the files above name the original prefix $check/installed"
fi

echo "-- examples through find_package(MorvaneApi) (CMAKE_PREFIX_PATH)"
cmake -S "$root/examples" -B "$check/examples-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$warnings" >/dev/null
cmake --build "$check/examples-cmake" >/dev/null
run_examples "host find_package" "$check/examples-cmake" "$lib"

echo "-- examples through pkg-config (PKG_CONFIG_PATH)"
PKG_CONFIG_PATH=$lib/pkgconfig make -s -f "$root/examples/Makefile" \
  OUT="$check/examples-pc" CXXFLAGS="-O2 $warnings" >/dev/null
run_examples "host pkg-config" "$check/examples-pc" "$lib"

# knxd parts (.ci/knxd-checks.sh): the client example runs on a real knxd.
. "$root/.ci/knxd-checks.sh"
host_knxd=$(cache_value "$host_build" MORVANE_HAVE_KNXD)
[ "$host_knxd" != ON ] || knxd_example_check "$prefix" "$lib" "$check/examples-knxd" "$warnings"

echo "-- Debian packages for the host"
host_arch=$(dpkg --print-architecture)
case $host_arch in
  amd64) host_machine=x86-64 ;;
  armhf) host_machine=ARM ;;
  *) host_machine=ELF ;;
esac
cpack -G DEB --config "$host_build/CPackConfig.cmake" -B "$check/deb-host" >/dev/null
check_debs "host ($host_arch)" "$check/deb-host" "$host_arch" "$host_libdir" "$host_machine"
knxd_depends_check "host ($host_arch)" "$check/deb-host" "$host_knxd"

echo "-- Debian packages for armhf"
echo "ARM build directory: $arm_build"
if [ ! -f "$arm_build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$arm_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/arm-linux-gnueabihf.cmake" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
fi
cmake --build "$arm_build" -j"$(nproc)" >/dev/null
arm_libdir=$(cache_value "$arm_build" CMAKE_INSTALL_LIBDIR)
cpack -G DEB --config "$arm_build/CPackConfig.cmake" -B "$check/deb-armhf" >/dev/null
qemu=(qemu-arm -L "$arm_root")
check_debs "armhf" "$check/deb-armhf" armhf "$arm_libdir" "ARM" "${qemu[@]}"
knxd_depends_check armhf "$check/deb-armhf" "$(cache_value "$arm_build" MORVANE_HAVE_KNXD)"

echo "-- armhf examples against the unpacked armhf packages, run under qemu-arm"
arm_lib=$check/deb-armhf/root/usr/$arm_libdir
# The toolchain confines package searches to the target root, so the
# package directory is named directly.
cmake -S "$root/examples" -B "$check/examples-armhf-cmake" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/arm-linux-gnueabihf.cmake" \
  -DMorvaneApi_DIR="$arm_lib/cmake/MorvaneApi" -DCMAKE_CXX_FLAGS="$warnings" >/dev/null
cmake --build "$check/examples-armhf-cmake" >/dev/null
file "$check/examples-armhf-cmake/morvane-receive" | grep -q ARM ||
  fail "armhf examples are not ARM programs"
run_examples "armhf find_package" "$check/examples-armhf-cmake" "$arm_lib" "${qemu[@]}"
PKG_CONFIG_LIBDIR=$arm_lib/pkgconfig make -s -f "$root/examples/Makefile" \
  CXX=arm-linux-gnueabihf-g++ OUT="$check/examples-armhf-pc" CXXFLAGS="-O2 $warnings" >/dev/null
run_examples "armhf pkg-config" "$check/examples-armhf-pc" "$arm_lib" "${qemu[@]}"

echo "70-package: packages in $check/deb-host and $check/deb-armhf"
