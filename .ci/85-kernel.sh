#!/usr/bin/env bash
# Gate: the Linux paths against Debian's own kernels in virtual machines (scripts/kernel-test): the
# touch device as the kernel, udev and libinput see it, and the display through the kernel's MIPI
# DBI panel driver with the firmware files and config.txt lines lcd-panel-firmware makes, at every
# rotation. The kernels, headers and source are cached outside the clone.
source "$(dirname "$0")/lib.sh"
dev_build
run scripts/kernel-test
