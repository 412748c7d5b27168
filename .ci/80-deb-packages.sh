#!/usr/bin/env bash
# Gate: the Debian packages. Built for amd64 (simulated module) and, with the real wiringPi from
# ../shared, for arm64 and armhf; lintian clean (errors and warnings; overrides are explained in
# packaging/debian/); the Pi packages' dependencies cover every library their programs load; the
# amd64 packages installed with dpkg -i, their programs run on the simulator, an application built
# against the installed -dev package, then both purged with nothing of theirs left behind.
source "$(dirname "$0")/lib.sh"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
debs=$PWD/build-packages
work=$PWD/build-ci/deb-packages
rm -rf "$debs" "$work"
mkdir -p "$work"

arches=(amd64)
if [[ -f ../shared/thirdparty/wiringpi-3.14.tar.gz ]]; then
  arches+=(arm64 armhf)
else
  echo "arm64 and armhf skipped: ../shared/thirdparty/wiringpi-3.14.tar.gz is missing (not a CI checkout)"
fi
run scripts/package "${arches[@]}"

run lintian --fail-on error,warning "$debs"/*.deb

# Cross-built packages name their dependencies by hand (cmake/Packaging.cmake): each library their
# programs load must come from one of them.
declare -A package_of=([libc.so.6]=libc6 [libm.so.6]=libc6 [libgcc_s.so.1]=libgcc-s1 [libstdc++.so.6]=libstdc++6
  [libwiringPi.so]=wiringpi [ld-linux-aarch64.so.1]=libc6 [ld-linux-armhf.so.3]=libc6 [libevdev.so.2]=libevdev2
  [libpng16.so.16]=libpng16-16 [libjpeg.so.62]=libjpeg62-turbo [libgif.so.7]=libgif7
  [libtomlplusplus.so.3]=libtomlplusplus3)
for deb in "$debs"/*_arm*.deb; do
  [[ -e $deb ]] || continue
  depends=$(dpkg-deb -f "$deb" Depends)
  # The package names alone, one a line: "libc6 (>= 2.34), wiringpi (>= 3)" -> libc6, wiringpi.
  names=$(sed 's/([^)]*)//g; s/,/\n/g; s/ //g' <<<"$depends")
  tree=$work/$(basename "$deb" .deb)
  dpkg-deb -x "$deb" "$tree"
  while read -r program; do
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      package=${package_of[$soname]:-}
      if [[ -z $package ]] || ! grep -qxF "$package" <<<"$names"; then
        echo "$(basename "$deb"): $(basename "$program") loads $soname, which Depends ($depends) does not cover"
        exit 1
      fi
    done
  done < <(find "$tree" -type f \( -perm -u+x -o -name '*.so*' \) -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
  echo "$(basename "$deb"): Depends covers every library its programs and modules load"
done

amd64_debs=("$debs"/*_amd64.deb)
packages=($(for deb in "${amd64_debs[@]}"; do dpkg-deb -f "$deb" Package; done))
run $sudo dpkg -i "${amd64_debs[@]}"
for package in "${packages[@]}"; do dpkg -L "$package"; done | sort -u >"$work/files"

export LCD_SIM_CLOCK=virtual LCD_SIM_PNG=$work/panel.png
run /usr/bin/lcd-doctor
run /usr/bin/lcd-panel-firmware --help >/dev/null
/usr/bin/touch-paint >"$work/touch-paint.out"
grep -q '^Debug : axs5106l id: 106' "$work/touch-paint.out" && [[ -s $work/panel.png ]] ||
  { echo "installed touch-paint did not run the demo:"; cat "$work/touch-paint.out"; exit 1; }
echo "installed touch-paint: $(grep -c '^x: ' "$work/touch-paint.out") points painted, panel in $LCD_SIM_PNG"
if [[ " ${packages[*]} " == *" python3-touchlcd "* ]]; then
  run /usr/bin/python3 -c 'import touchlcd; print("installed python package:", touchlcd.__file__)'
fi
run cmake -S packaging/example -B "$work/example" >/dev/null
run cmake --build "$work/example" >/dev/null
run "$work/example/hello_canvas"

run $sudo dpkg --purge "${packages[@]}"
left=0
while read -r path; do
  # Folders of the system (/usr/bin, /lib/systemd/system, ...) stay; nothing of ours may.
  if [[ -e $path && ! -d $path ]] || [[ -d $path && $path =~ touchlcd|TouchLcd ]]; then
    echo "left behind: $path"
    left=1
  fi
done <"$work/files"
((left == 0)) || exit 1
echo "purged: nothing of ${packages[*]} is left"
