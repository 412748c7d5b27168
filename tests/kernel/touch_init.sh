#!/bin/sh
# /init of the touch test's virtual machine: loads uinput, starts udev, then for each run (a rotation,
# with faults of the simulated module or none) runs lcd-touchd on the simulated module with the
# two-finger script while evtest and libinput read its device. Everything they print goes to the console between "==== <name>" markers for the host to
# check; the machine powers off at the end.
export PATH=/bin:/sbin:/usr/bin:/usr/sbin SYSTEMD_PAGER=cat
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs run /run
mkdir -p /tmp /run/udev
echo "==== kernel $(uname -r)"
for module in $(cat /modules.order); do insmod "$module" || echo "==== error insmod $module"; done
/lib/systemd/systemd-udevd --daemon
udevadm trigger --action=add
udevadm settle --timeout=30

# until_true COMMAND...: polls COMMAND until it succeeds. Every wait is for something the run needs;
# the host's time limit for the machine ends one that never comes.
until_true() {
  until "$@"; do sleep 0.1; done
}
device_node() {
  for sys in /sys/class/input/event*; do
    [ -e "$sys/device/name" ] || continue
    if grep -q lcd-touchd "$sys/device/name"; then node=/dev/input/$(basename "$sys"); fi
  done
  [ -n "$node" ] && [ -e "$node" ] || ! kill -0 "$daemon" 2>/dev/null
}
readers_open() { grep -q "^Testing" /tmp/evtest.out && grep -q DEVICE_ADDED /tmp/libinput.out; }
lifted() { sed -n '/(BTN_TOUCH), value 0/,$p' /tmp/evtest.out | grep -q SYN_REPORT || ! kill -0 "$daemon" 2>/dev/null; }
removed() { grep -q DEVICE_REMOVED /tmp/libinput.out; }

# Each run is ROTATION or ROTATION:FAULTS (the simulated module's LCD_SIM_FAULT).
for run in $(cat /runs); do
  rotation=${run%%:*}
  faults=""
  [ "$run" = "$rotation" ] || faults=${run#*:}
  echo "==== rotation $run"
  # Emptied here, not by the redirections below: a background start may open its file after the
  # waits have begun, which would then read the last run's lines.
  rm -f /run/readers
  : >/tmp/daemon.out
  : >/tmp/evtest.out
  : >/tmp/libinput.out
  LCD_SIM_CLOCK=real LCD_SIM_PNG= LCD_SIM_SCRIPT=/two_fingers.script LCD_SIM_FAULT=$faults \
    LCD_SIM_TRACE=/tmp/trace.txt lcd-touchd --rotate "$rotation" >/tmp/daemon.out 2>&1 &
  daemon=$!
  node=""
  until_true device_node
  if [ -z "$node" ]; then
    echo "==== error no device"
    cat /tmp/daemon.out
    kill "$daemon"
    continue
  fi
  udevadm settle --timeout=30
  evtest "$node" >/tmp/evtest.out 2>&1 &
  evtest=$!
  /usr/libexec/libinput/libinput-debug-events --device "$node" >/tmp/libinput.out 2>&1 &
  libinput=$!
  echo "==== udev"
  udevadm info --query=property --name="$node"
  # The script's touches start once both readers have the device open, and the run ends once the
  # kernel has passed on the last lift; the readers then read to the device's removal.
  until_true readers_open
  : >/run/readers
  until_true lifted
  kill -INT "$daemon"
  wait "$daemon"
  echo "==== daemon status $?"
  wait "$evtest"
  until_true removed
  kill "$libinput" 2>/dev/null
  echo "==== evtest"
  cat /tmp/evtest.out
  echo "==== libinput"
  cat /tmp/libinput.out
  echo "==== daemon"
  cat /tmp/daemon.out
  echo "==== failed reads"
  grep 'i2c-read .*result=-1' /tmp/trace.txt
  # From the first report read with a point to the last, in the module's milliseconds.
  echo "==== contact $(awk '/i2c-read .*result=14: [0-9A-F]+ 0[12] / { if (!first) first = $1; last = $1 } END { print first, last }' /tmp/trace.txt)"
  echo "==== end rotation $run"
done
echo "==== done"
echo o >/proc/sysrq-trigger
sleep 10
