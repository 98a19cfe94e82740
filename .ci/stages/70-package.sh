#!/usr/bin/env bash
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Packaging: install the host build to a prefix and move it; the installed
# tool and the examples built against the moved tree (find_package and
# pkg-config) run with no environment variables. Then the Debian packages
# for the host and for armhf (builds configured for the prefix /usr): their
# fields and files, lintian, the Depends against the symbol versions the
# binaries need (scripts/deb-depends check, which must also catch a Depends
# set too low), and the examples for armhf against the unpacked armhf
# packages under qemu-arm. The three builds are the CMake presets
# packaging, packaging-deb and packaging-arm (build/packaging, its deb and
# arm folders); the armhf one links the sysroot of scripts/arm-sysroot,
# so its morvane-tools depends on the same packages as the host's, and
# qemu-arm runs over the sysroot's emulator root.
set -Eeuo pipefail
. .ci/lib.sh
ci_stage package

root=$(pwd)
host_build=$root/build/packaging
deb_build=$host_build/deb
arm_build=$host_build/arm
check=$host_build/check
version=$ci_version
deb_version=$ci_deb_version
arm_root=$ci_arm_root
arm_sysroot=$ci_arm_sysroot
warnings="-Wall -Wextra -Wpedantic -Werror"
# lintian warnings that remain, each explained in the README.
lintian_known=(initial-upload-closes-no-bugs)

fail() { ci_fail "$@"; }
trap 'echo "package: FAILED: command at line $LINENO exited with $?" >&2' ERR

cache_value() {  # cache_value BUILD_DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# run_examples LABEL BIN_DIR [EMULATOR...]: the examples decode and encode
# known payloads, finding the library by their run path alone, and a size
# mismatch thrown in the library is caught in the program.
run_examples() {
  local label=$1 bin=$2
  shift 2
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
    got=$(env -u LD_LIBRARY_PATH "$@" "$bin"/$args) ||
      fail "$label: '$args' exited with $?"
    [ "$got" = "$want" ] || fail "$label: '$args' printed '$got', expected '$want'"
  done
  local err status=0
  err=$(env -u LD_LIBRARY_PATH "$@" "$bin"/morvane-receive float16 0C 1A 00 2>&1 >/dev/null) ||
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
  local runtime=$dir/libmorvaneapi1_${deb_version}_$arch.deb
  local dev=$dir/libmorvaneapi-dev_${deb_version}_$arch.deb
  local tools=$dir/morvane-tools_${deb_version}_$arch.deb
  local deb
  for deb in "$runtime" "$dev" "$tools"; do
    [ -f "$deb" ] || fail "$label: $(basename "$deb") was not built (have: $(ls "$dir"))"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
      fail "$label: $(basename "$deb") has Architecture: $(dpkg-deb -f "$deb" Architecture)"
    dpkg-deb -I "$deb" >/dev/null
  done

  [[ $(dpkg-deb -f "$dev" Depends) == *"libmorvaneapi1 (= $deb_version)"* ]] ||
    fail "$label: libmorvaneapi-dev Depends: $(dpkg-deb -f "$dev" Depends)"
  [[ $(dpkg-deb -f "$tools" Depends) == *"libmorvaneapi1 (>= $version)"* ]] ||
    fail "$label: morvane-tools Depends: $(dpkg-deb -f "$tools" Depends)"
  dpkg-deb -I "$runtime" shlibs | grep -qx "libmorvaneapi 1 libmorvaneapi1 (>= $deb_version)" ||
    fail "$label: libmorvaneapi1 has no shlibs entry for libmorvaneapi.so.1"
  # dpkg runs ldconfig through its trigger; no maintainer scripts.
  dpkg-deb -I "$runtime" triggers | grep -qx "activate-noawait ldconfig" ||
    fail "$label: libmorvaneapi1 has no ldconfig trigger"
  for deb in "$runtime" "$dev" "$tools"; do
    ! dpkg-deb -I "$deb" | grep -qE ' (pre|post)(inst|rm) ' ||
      fail "$label: $(basename "$deb") has maintainer scripts: $(dpkg-deb -I "$deb")"
  done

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
  local name
  for deb in "$runtime" "$dev" "$tools"; do
    name=$(dpkg-deb -f "$deb" Package)
    expect "$deb" "$(contents "$deb")" "usr/share/doc/$name/copyright" \
      "usr/share/doc/$name/changelog.Debian.gz"
  done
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
  expect "$tools" "$list" "usr/bin/morvane-value" "usr/share/man/man1/morvane-value.1.gz"
  ! grep -qE 'libmorvaneapi|include/' <<<"$list" ||
    fail "$label: morvane-tools holds library files"

  local x=$dir/root
  rm -rf "$x"
  for deb in "$runtime" "$dev" "$tools"; do
    dpkg-deb -x "$deb" "$x"
  done
  file -L "$x/$libdir/libmorvaneapi.so.1" | grep -q "$machine" ||
    fail "$label: packaged library is not $machine: $(file -L "$x/$libdir/libmorvaneapi.so.1")"
  ! readelf -d "$x/usr/bin/morvane-value" "$x/$libdir/libmorvaneapi.so.1" | grep -E 'R(UN)?PATH' ||
    fail "$label: packaged binaries keep a run path"
  # The system's library path, as dpkg would install them, is LD_LIBRARY_PATH here.
  LD_LIBRARY_PATH=$x/$libdir "$@" "$x/usr/bin/morvane-value" list >/dev/null ||
    fail "$label: the packaged morvane-value does not run on the packaged library"
  echo "$label: packages $(cd "$dir" && echo *.deb) are complete"
}

echo "-- host build in $host_build"
cmake --preset packaging >/dev/null
cmake --build --preset packaging -j"$ci_jobs" >/dev/null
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
readelf -d "$prefix/bin/morvane-value" | grep -qF "Library runpath: [\$ORIGIN/../$host_libdir]" ||
  fail "bin/morvane-value has no run path \$ORIGIN/../$host_libdir: $(readelf -d "$prefix/bin/morvane-value" | grep -E 'R(UN)?PATH')"
got=$(env -u LD_LIBRARY_PATH "$prefix/bin/morvane-value" decode 9.001 0C1A) ||
  fail "the moved bin/morvane-value exited with $?"
[ "$got" = "21.00 °C" ] || fail "the moved bin/morvane-value printed '$got'"
[ -f "$prefix/share/man/man1/morvane-value.1.gz" ] ||
  fail "the manual page share/man/man1/morvane-value.1.gz is not installed"
echo "moved prefix: bin/morvane-value runs by its run path"

echo "-- examples through find_package(MorvaneApi) (CMAKE_PREFIX_PATH)"
cmake -S "$root/examples" -B "$check/examples-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$warnings" >/dev/null
cmake --build "$check/examples-cmake" >/dev/null
run_examples "host find_package" "$check/examples-cmake"

echo "-- examples through pkg-config (PKG_CONFIG_PATH)"
PKG_CONFIG_PATH=$lib/pkgconfig make -s -f "$root/examples/Makefile" \
  OUT="$check/examples-pc" CXXFLAGS="-O2 $warnings" >/dev/null
run_examples "host pkg-config" "$check/examples-pc"

# knxd parts (.ci/knxd-checks.sh): the client example runs on a real knxd.
. "$root/.ci/knxd-checks.sh"
host_knxd=$(cache_value "$host_build" MORVANE_HAVE_KNXD)
[ "$host_knxd" != ON ] || knxd_example_check "$prefix" "$lib" "$check/examples-knxd" "$warnings"

echo "-- Debian packages for the host: $deb_build"
cmake --preset packaging-deb >/dev/null
cmake --build --preset packaging-deb -j"$ci_jobs" >/dev/null
deb_libdir=$(cache_value "$deb_build" CMAKE_INSTALL_LIBDIR)
host_arch=$(dpkg --print-architecture)
case $host_arch in
  amd64) host_machine=x86-64 ;;
  armhf) host_machine=ARM ;;
  *) host_machine=ELF ;;
esac
cpack -G DEB --config "$deb_build/CPackConfig.cmake" -B "$check/deb-host" >/dev/null
check_debs "host ($host_arch)" "$check/deb-host" "$host_arch" "$deb_libdir" "$host_machine"
knxd_depends_check "host ($host_arch)" "$check/deb-host" "$(cache_value "$deb_build" MORVANE_HAVE_KNXD)"

echo "-- Debian packages for armhf: $arm_build"
ci_arm_sysroot_make
cmake --preset packaging-arm >/dev/null
cmake --build --preset packaging-arm -j"$ci_jobs" >/dev/null
arm_libdir=$(cache_value "$arm_build" CMAKE_INSTALL_LIBDIR)
[ "$arm_libdir" = lib/arm-linux-gnueabihf ] ||
  fail "the armhf package build installs the library into $arm_libdir"
cpack -G DEB --config "$arm_build/CPackConfig.cmake" -B "$check/deb-armhf" >/dev/null
qemu=(qemu-arm -L "$ci_arm_emulator_root")
check_debs "armhf" "$check/deb-armhf" armhf "$arm_libdir" "ARM" "${qemu[@]}"
echo "armhf Depends: runtime $(dpkg-deb -f "$check"/deb-armhf/libmorvaneapi1_*.deb Depends);" \
     "tools $(dpkg-deb -f "$check"/deb-armhf/morvane-tools_*.deb Depends)"
# The armhf tool has the parts of the host's: the same packages in Depends.
depends_names() {
  dpkg-deb -f "$1" Depends | tr ',' '\n' | sed -E 's/^ *([^ (]+).*/\1/' | sort
}
host_names=$(depends_names "$check"/deb-host/morvane-tools_*.deb)
arm_names=$(depends_names "$check"/deb-armhf/morvane-tools_*.deb)
[ "$host_names" = "$arm_names" ] ||
  fail "morvane-tools depends on other packages for armhf than for the host:" \
       "$(diff <(echo "$host_names") <(echo "$arm_names") | grep '^[<>]' | tr '\n' ' ')"
for p in libzip4 libexpat1 libssl3 knxd-tools; do
  grep -qx "$p" <<<"$arm_names" || fail "the armhf morvane-tools does not depend on $p"
done
echo "armhf morvane-tools depends on the packages the host's does"

echo "-- lintian on the six packages"
debs=("$check"/deb-host/*.deb "$check"/deb-armhf/*.deb)
[ ${#debs[@]} -eq 6 ] || fail "expected six packages, have: ${debs[*]}"
lintian_log=$check/lintian.log
status=0
lintian --fail-on error,warning --suppress-tags "$(IFS=,; echo "${lintian_known[*]}")" \
  "${debs[@]}" >"$lintian_log" 2>&1 || status=$?
grep -v '^running with root privileges' "$lintian_log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or new warnings (see above)"
echo "lintian: no errors; warnings left: ${lintian_known[*]}"

echo "-- Depends against the symbol versions the binaries need"
scripts/deb-depends check --libdir "/usr/lib/$(gcc -print-multiarch)" "$check"/deb-host/*.deb ||
  fail "the host packages' Depends do not cover their binaries"
arm_triplet=$(basename "$arm_root")
arm_depends=(scripts/deb-depends check --objdump arm-linux-gnueabihf-objdump
             --libdir "$arm_root/lib" --libdir "/usr/lib/$arm_triplet"
             --sysroot "$arm_sysroot" --libdir "$arm_sysroot/usr/lib/$arm_triplet"
             --libdir "$arm_sysroot/lib/$arm_triplet")
"${arm_depends[@]}" "$check"/deb-armhf/*.deb ||
  fail "the armhf packages' Depends do not cover their binaries"
# The check itself: the armhf tools package with libstdc++6 lowered to a
# version older than the symbols its program uses must fail.
low=$check/depends-low
rm -rf "$low" && mkdir -p "$low"
dpkg-deb -R "$check"/deb-armhf/morvane-tools_*.deb "$low/tree"
sed -i -E 's/libstdc\+\+6 \(>= [^)]*\)/libstdc++6 (>= 4.1)/' "$low/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$low/tree" "$low/morvane-tools_low.deb" >/dev/null
if "${arm_depends[@]}" "$low/morvane-tools_low.deb" "$check"/deb-armhf/libmorvaneapi1_*.deb \
     >"$low/check.log" 2>&1; then
  fail "deb-depends check accepts libstdc++6 (>= 4.1) for the armhf morvane-value"
fi
# The symbol named is the first of the newest version the program needs
# (GLIBCXX_3.4.29 or CXXABI_1.3.13, both of GCC 11).
too_low='morvane-tools_low.deb: .*@(GLIBCXX|CXXABI)_[0-9.]+, so libstdc\+\+6 \(>= 11\), but Depends says libstdc\+\+6 \(>= 4\.1\)'
grep -qE "$too_low" "$low/check.log" ||
  fail "deb-depends check failed for another reason: $(cat "$low/check.log")"
echo "deb-depends check refuses a Depends that is too low: $(grep -E "$too_low" "$low/check.log")"
# And for the sysroot's libraries: libexpat1 lowered below its symbols
# file's version of XML_* (2.0.1), libzip4 left out.
dpkg-deb -R "$check"/deb-armhf/morvane-tools_*.deb "$low/tree-sysroot"
sed -i -E -e 's/libexpat1 \(>= [^)]*\)/libexpat1 (>= 1.95.8)/' -e 's/, libzip4( \([^)]*\))?//' \
  "$low/tree-sysroot/DEBIAN/control"
dpkg-deb --root-owner-group -b "$low/tree-sysroot" "$low/morvane-tools_sysroot.deb" >/dev/null
if "${arm_depends[@]}" "$low/morvane-tools_sysroot.deb" "$check"/deb-armhf/libmorvaneapi1_*.deb \
     >"$low/check-sysroot.log" 2>&1; then
  fail "deb-depends check accepts the armhf morvane-value without libzip4 and with libexpat1 (>= 1.95.8)"
fi
grep -qE 'morvane-tools_sysroot.deb: .*needs XML_[A-Za-z]+, so libexpat1 \(>= 2\.0\.1\), but Depends says libexpat1 \(>= 1\.95\.8\)' \
  "$low/check-sysroot.log" &&
  grep -qE 'morvane-tools_sysroot.deb: .*needs [^,]+, but Depends has no libzip4' "$low/check-sysroot.log" &&
  [ "$(grep -c 'morvane-tools_sysroot.deb' "$low/check-sysroot.log")" -eq 2 ] ||
  fail "deb-depends check missed the sysroot's packages: $(cat "$low/check-sysroot.log")"
echo "deb-depends check refuses a missing libzip4 and a low libexpat1 (the sysroot's packages)"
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
run_examples "armhf find_package" "$check/examples-armhf-cmake" "${qemu[@]}"
PKG_CONFIG_LIBDIR=$arm_lib/pkgconfig make -s -f "$root/examples/Makefile" \
  CXX=arm-linux-gnueabihf-g++ OUT="$check/examples-armhf-pc" CXXFLAGS="-O2 $warnings" >/dev/null
run_examples "armhf pkg-config" "$check/examples-armhf-pc" "${qemu[@]}"

echo "package: packages in $check/deb-host and $check/deb-armhf"
