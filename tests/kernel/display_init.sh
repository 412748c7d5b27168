#!/bin/sh
# /init of the display test's virtual machine (arm64): loads the DRM modules, the kernel's MIPI DBI
# panel driver and the recording test bus, whose panels (one per rotation, from the device tree)
# load their firmware files from /lib/firmware. Each panel's framebuffer unblanks, gets its
# picture, blanks and unblanks. The bus's log, the framebuffers' formats and the
# kernel's messages go to the console between "==== <name>" markers; the machine powers off.
export PATH=/bin:/sbin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t debugfs debugfs /sys/kernel/debug
echo "==== kernel $(uname -r)"
for module in $(cat /modules.order); do insmod "$module" || echo "==== error insmod $module"; done
panels=$(cat /panels)
for _ in $(seq 200); do
  [ "$(ls -d /sys/class/graphics/fb[0-9]* 2>/dev/null | wc -l)" -ge "$panels" ] && break
  sleep 0.1
done
# The console would draw over its framebuffer: unbind it, so that every panel shows only its picture.
for vt in /sys/class/vtconsole/vtcon*; do
  grep -q 'frame buffer' "$vt/name" && echo 0 >"$vt/bind"
done
# Per framebuffer: unblank (fbdev emulation enables only the console's panel by itself), write the
# picture, which fbdev sends a little later (deferred I/O), then blank and unblank again.
for fb in /sys/class/graphics/fb[0-9]*; do
  # The framebuffer's panel: the SPI device of its DRM device, spi<bus>.<chip select>.
  cs=$(basename "$(readlink -f "$fb/device")" | sed 's/.*\.//')
  echo "==== fb $(basename "$fb") cs $cs bpp $(cat "$fb/bits_per_pixel") stride $(cat "$fb/stride") size $(cat "$fb/virtual_size")"
  echo 0 >"$fb/blank"
  cat "/frame-$cs.raw" >"/dev/$(basename "$fb")"
  sleep 1
  echo 4 >"$fb/blank"
  sleep 0.5
  echo 0 >"$fb/blank"
  sleep 1
done
echo "==== dmesg"
dmesg | grep -i -E 'mipi|panel|drm|fb|touchlcd|firmware|backlight' | grep -v -E 'Command line|Kernel command'
echo "==== log"
cat /sys/kernel/debug/touchlcd-test-bus/log
echo "==== done"
echo o >/proc/sysrq-trigger
sleep 10
