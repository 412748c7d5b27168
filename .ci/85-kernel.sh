#!/usr/bin/env bash
# Gate: the Linux touch path against Debian's own kernel in a virtual machine (scripts/kernel-test):
# lcd-touchd's device as the kernel, udev and libinput see it, at rotations 0 and 90. The kernel
# image is cached outside the clone.
source "$(dirname "$0")/lib.sh"
dev_build
run scripts/kernel-test --rotations "0 90"
