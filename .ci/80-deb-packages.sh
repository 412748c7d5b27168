#!/usr/bin/env bash
# Gate: the Debian packages. Built for amd64 (simulated module) and, with the real wiringPi from
# ../shared, for arm64 and armhf; made a second time from the same builds, byte for byte the same;
# lintian clean (errors and warnings, pedantic tags shown; overrides are explained in
# packaging/debian/); every program with a manual page that man reads cleanly. Then, in clean
# Debian 12 roots made by debootstrap and kept between runs (.ci/debian-root: amd64, and arm64
# under qemu-user with wiringPi's own package built here),
# .ci/deb-root-check installs them with apt, runs the programs, builds C and C++ applications
# against them, imports the Python package, enables units and purges: nothing may be left behind.
# The armhf Python package is imported under qemu-user.
source "$(dirname "$0")/lib.sh"
debs=$PWD/build-packages
work=$PWD/build-ci/deb-packages
# debootstrap, mount and chroot need root.
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
umount_roots() {
  local mount
  for mount in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r); do $sudo umount "$mount"; done
}
[[ -d $work ]] && umount_roots
rm -rf "$debs" "$work"
mkdir -p "$work"
trap umount_roots EXIT

tarball=../shared/thirdparty/wiringpi-3.14.tar.gz
arches=(amd64)
if [[ -f $tarball ]]; then
  arches+=(arm64 armhf)
else
  echo "arm64 and armhf skipped: $tarball is missing (not a CI checkout)"
fi
run scripts/package "${arches[@]}"

# Two builds of one commit: the packages made again from the same build trees are the same files.
for arch in "${arches[@]}"; do
  build=build-package-$arch
  (cd "$build" && cpack -G DEB) >"$work/cpack-$arch.log" || { cat "$work/cpack-$arch.log"; exit 1; }
  libdirs=()
  [[ -d $build/wiringpi/lib ]] && libdirs=("$build/wiringpi/lib")
  for deb in "$build"/packages/*.deb; do
    packaging/deb-finish "$deb" "$work/again" "${libdirs[@]}"
    cmp "$debs/$(basename "$deb")" "$work/again/$(basename "$deb")"
  done
done
echo "made twice: $(ls "$work/again" | wc -l) packages, each the same bytes both times"

run lintian --pedantic --fail-on error,warning "$debs"/*.deb

# Hardening that lintian does not check: every program, library and module with full RELRO (RELRO
# and BIND_NOW).
count=0
for deb in "$debs"/*.deb; do
  tree=$work/trees/$(basename "$deb" .deb)
  mkdir -p "$tree"
  dpkg-deb -x "$deb" "$tree"
  while read -r elf; do
    if ! readelf -lW "$elf" | grep -q GNU_RELRO || ! readelf -dW "$elf" | grep -Eq 'BIND_NOW|FLAGS.*\bNOW\b'; then
      echo "$(basename "$deb"): ${elf#"$tree"} is linked without full RELRO (BIND_NOW)"
      exit 1
    fi
    count=$((count + 1))
  done < <(find "$tree" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
done
echo "hardening: $count programs and modules with full RELRO"

# Every program in the tools packages has its manual page, which man reads without a warning.
for tree in "$work"/trees/touchlcd-tools_*; do
  run packaging/check-man-pages "$tree/usr/bin" "$tree/usr/share/man"
done

# armhf has no root here: its Python package is imported under qemu-user by the target's own
# libpython (multiarch), the wiringPi built for it beside.
if [[ " ${arches[*]} " == *" armhf "* ]]; then
  tree=$work/python-armhf
  dpkg-deb -x "$debs"/python3-touchlcd_*_armhf.deb "$tree"
  include=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_path("include"))')
  run arm-linux-gnueabihf-gcc -Wall -Wextra -Werror -I"$include" .ci/python-import.c -l"$(basename "$include")" -o "$work/python-import-armhf"
  run qemu-arm -E LD_LIBRARY_PATH=build-package-armhf/wiringpi/lib "$work/python-import-armhf" "import sys, platform
sys.path.insert(0, '$tree/usr/lib/python3/dist-packages')
import touchlcd
touchlcd.Canvas().clear(0x1234)
print('armhf python3-touchlcd:', touchlcd.__file__, 'on', platform.machine(), 'Python', platform.python_version())"
fi

# The clean roots. The window's development package is left out: it is for building programs with
# SDL2, which the rest must not pull in.
for arch in amd64 arm64; do
  [[ " ${arches[*]} " == *" $arch "* ]] || continue
  [[ $arch == amd64 ]] || run $sudo .ci/binfmt-qemu
  start=$SECONDS
  base=$($sudo .ci/debian-root "$arch")
  root=$work/root-$arch
  mkdir -p "$root" "$work/upper-$arch" "$work/overlay-$arch"
  $sudo mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper-$arch,workdir=$work/overlay-$arch" "$root"
  $sudo mount -t proc proc "$root/proc"
  $sudo mount --rbind /dev "$root/dev"
  # The packages apt downloads stay for the next run.
  archives=$(dirname "$base")/archives-$arch
  $sudo mkdir -p "$archives/partial"
  $sudo mount --bind "$archives" "$root/var/cache/apt/archives"
  # What the check needs in the root: the packages, the check and the example applications.
  check=$work/check-$arch
  mkdir -p "$check/debs"
  cp .ci/deb-root-check packaging/consumers "$check/"
  cp -r packaging/example packaging/example-c "$check/"
  find "$debs" -name "*_$arch.deb" ! -name 'libtouchlcd-window-dev_*' -exec cp {} "$check/debs/" \;
  if [[ $arch != amd64 ]]; then
    cp "build-package-$arch/wiringpi/wiringpi_"*"_$arch.deb" "$check/debs/"
  fi
  $sudo mkdir -p "$root/check"
  $sudo mount --bind "$check" "$root/check"
  echo "+ $arch root: .ci/deb-root-check"
  # The root's own environment, none of this machine's (compiler launchers, Python settings).
  $sudo chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root /check/deb-root-check
  umount_roots
  echo "$arch root: $((SECONDS - start)) s"
done
