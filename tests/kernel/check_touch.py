#!/usr/bin/env python3
"""Checks the console log of the kernel touch test (scripts/kernel-test).

For each rotation run in the machine: the device as the kernel describes it to evtest (name, bus,
INPUT_PROP_DIRECT, two slots, axis ranges and resolution), udev's classification, the protocol-B
stream as the kernel delivered it (read with per-slot state, as libevdev does, since the kernel drops
a value equal to the slot's last one) and libinput's touch events in millimetres. The expected
points are those of tests/kernel/two_fingers.script mapped by hand: the controller's x axis runs
mirrored to the panel's columns, and rotation 90 turns the panel a quarter clockwise.

A run of ROTATION:FAULTS ran with the simulated module's faults (a failed I2C read): the same
contacts are expected, none lifted early.

Usage: check_touch.py CONSOLE_LOG RUN...   (RUN: ROTATION or ROTATION:FAULTS)
Exit status 0 when every check passed, else 1.
"""

import re
import sys

RESOLUTION = 10  # units a millimetre, lcd-touchd's default

# rotation: (width, height, first finger's landing and last point, second finger's)
EXPECTED = {
    0: (172, 320, ((151, 30), (111, 90)), ((21, 300), (51, 250))),
    90: (320, 172, ((30, 20), (90, 60)), ((300, 150), (250, 120))),
    180: (172, 320, ((20, 289), (60, 229)), ((150, 19), (120, 69))),
    270: (320, 172, ((289, 151), (229, 111)), ((19, 21), (69, 51))),
}

EVENT = re.compile(r"^Event: time [0-9.]+, type \d+ \((EV_\w+)\), code \d+ \((\w+)\), value (-?\d+)")
SYN = re.compile(r"^Event: time [0-9.]+, -+ SYN_REPORT -+")
AXIS = re.compile(r"^    Event code \d+ \((\w+)\)$")
FIELD = re.compile(r"^      (Min|Max|Resolution)\s+(-?\d+)$")
LIBINPUT_TOUCH = re.compile(
    r"^ event\d+\s+(TOUCH_DOWN|TOUCH_MOTION|TOUCH_UP)\s+\S+\s+(\d+) \(\d+\)"
    r"(?:\s+[0-9.]+/\s*[0-9.]+ \(\s*([0-9.]+)/\s*([0-9.]+)mm\))?")


class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)


def sections(text):
    """{name: lines} for one rotation's "==== name" parts."""
    parts, name = {}, None
    for line in text.splitlines():
        line = line.replace("\r", "")
        if line.startswith("==== "):
            name = line[5:].split(" ")[0]
            parts.setdefault(name, [])
            parts[name].append(line)
            continue
        if name is not None:
            parts[name].append(line)
    return parts


def check_device(check, lines, rotation, width, height):
    text = "\n".join(lines)
    where = f"run {rotation}, evtest"
    check.expect('Input device name: "AXS5106L touchscreen (lcd-touchd)"' in text, f"{where}: device name")
    check.expect("Input device ID: bus 0x18 " in text, f"{where}: bus is not BUS_I2C (0x18)")
    check.expect("Property type 1 (INPUT_PROP_DIRECT)" in text, f"{where}: INPUT_PROP_DIRECT missing")
    check.expect("(BTN_LEFT)" not in text and "(EV_REL)" not in text, f"{where}: mouse buttons or axes")
    axes, axis = {}, None
    for line in lines:
        if m := AXIS.match(line):
            axis = m.group(1)
            axes[axis] = {}
        elif (m := FIELD.match(line)) and axis is not None:
            axes[axis][m.group(1)] = int(m.group(2))
    want = {
        "ABS_X": (0, width - 1, RESOLUTION), "ABS_MT_POSITION_X": (0, width - 1, RESOLUTION),
        "ABS_Y": (0, height - 1, RESOLUTION), "ABS_MT_POSITION_Y": (0, height - 1, RESOLUTION),
        "ABS_MT_SLOT": (0, 1, 0),
    }
    for name, (low, high, resolution) in want.items():
        got = axes.get(name, {})
        found = (got.get("Min"), got.get("Max"), got.get("Resolution", 0))
        check.expect(found == (low, high, resolution),
                     f"{where}: {name} min/max/resolution {found}, want {(low, high, resolution)}")
    check.expect("ABS_MT_TRACKING_ID" in axes, f"{where}: no ABS_MT_TRACKING_ID")


def contacts_from_stream(lines):
    """The contacts of a protocol-B stream: [tracking id, slot, first point, last point, up frame].

    Slot state is carried between frames as libevdev does; the frame of each lift is numbered so
    that the order of lifts can be checked.
    """
    slots = {0: {"id": -1, "x": 0, "y": 0}, 1: {"id": -1, "x": 0, "y": 0}}
    slot, frame, contacts, live, touching = 0, 0, [], {}, []
    pending = {}
    for line in lines:
        if m := EVENT.match(line):
            kind, code, value = m.group(1), m.group(2), int(m.group(3))
            if code == "ABS_MT_SLOT":
                slot = value
            elif code == "ABS_MT_TRACKING_ID":
                pending.setdefault(slot, {})["id"] = value
            elif code == "ABS_MT_POSITION_X":
                pending.setdefault(slot, {})["x"] = value
            elif code == "ABS_MT_POSITION_Y":
                pending.setdefault(slot, {})["y"] = value
            elif code == "BTN_TOUCH":
                touching.append(value)
        elif SYN.match(line):
            frame += 1
            for s, change in pending.items():
                state = slots.setdefault(s, {"id": -1, "x": 0, "y": 0})
                if "id" in change and change["id"] == -1:
                    if s in live:
                        live.pop(s)[4] = frame
                    state["id"] = -1
                    continue
                state.update({k: v for k, v in change.items() if k in ("x", "y")})
                if "id" in change:
                    state["id"] = change["id"]
                    contact = [change["id"], s, (state["x"], state["y"]), (state["x"], state["y"]), None]
                    contacts.append(contact)
                    live[s] = contact
                elif s in live:
                    live[s][3] = (state["x"], state["y"])
            pending = {}
    return contacts, touching


def check_stream(check, lines, rotation, first, second):
    where = f"run {rotation}, kernel stream"
    contacts, touching = contacts_from_stream(lines)
    ids = [c[0] for c in contacts]
    check.expect(len(contacts) == 2 and len(set(ids)) == 2, f"{where}: tracking ids {ids}, want two distinct")
    check.expect(touching == [1, 0], f"{where}: BTN_TOUCH went {touching}, want [1, 0]")
    if len(contacts) != 2:
        return
    a, b = contacts
    for name, contact, (land, last) in (("first finger", a, first), ("second finger", b, second)):
        check.expect(contact[2] == land, f"{where}: {name} landed at {contact[2]}, want {land}")
        check.expect(contact[3] == last, f"{where}: {name} last at {contact[3]}, want {last}")
        check.expect(contact[4] is not None, f"{where}: {name} never lifted")
    check.expect(a[1] != b[1], f"{where}: both fingers in slot {a[1]}")
    if a[4] is not None and b[4] is not None:
        check.expect(a[4] < b[4], f"{where}: the first finger lifted at frame {a[4]}, the second at {b[4]}")


def check_udev(check, lines, rotation):
    where = f"run {rotation}, udev"
    properties = dict(line.split("=", 1) for line in lines if "=" in line)
    for name in ("ID_INPUT", "ID_INPUT_TOUCHSCREEN"):
        check.expect(properties.get(name) == "1", f"{where}: {name} is {properties.get(name)!r}, want '1'")
    for name in ("ID_INPUT_MOUSE", "ID_INPUT_TOUCHPAD", "ID_INPUT_TABLET"):
        check.expect(name not in properties, f"{where}: classified {name}")


def check_libinput(check, lines, rotation, width, height, first, second):
    where = f"run {rotation}, libinput"
    added = [line for line in lines if "DEVICE_ADDED" in line]
    size = f"size {width // RESOLUTION}x{height // RESOLUTION}mm"
    check.expect(len(added) == 1 and "cap:t" in added[0] and size in added[0] and "ntouches 2" in added[0],
                 f"{where}: device added as {added}, want a touch device of {size} with 2 touches")
    downs, lasts, ups = {}, {}, []
    for line in lines:
        m = LIBINPUT_TOUCH.match(line)
        if not m:
            continue
        event, slot = m.group(1), int(m.group(2))
        point = (float(m.group(3)), float(m.group(4))) if m.group(3) else None
        if event == "TOUCH_DOWN":
            check.expect(slot not in downs, f"{where}: slot {slot} touched down twice")
            downs[slot] = point
            lasts[slot] = point
        elif event == "TOUCH_MOTION":
            lasts[slot] = point
        else:
            ups.append(slot)
    check.expect(len(downs) == 2 and ups == list(downs), f"{where}: downs in slots {list(downs)}, ups {ups}")
    for slot, (land, last) in zip(downs, (first, second)):
        mm = lambda p: (p[0] / RESOLUTION, p[1] / RESOLUTION)
        check.expect(downs[slot] == mm(land), f"{where}: slot {slot} down at {downs[slot]} mm, want {mm(land)}")
        check.expect(lasts[slot] == mm(last), f"{where}: slot {slot} last at {lasts[slot]} mm, want {mm(last)}")


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    text = open(argv[1], encoding="utf-8", errors="replace").read()
    runs = text.split("==== rotation ")[1:]
    check = Checker()
    wanted = argv[2:]
    done = [run.split("\n", 1)[0].strip() for run in runs]
    check.expect(done == wanted, f"runs: {done}, want {wanted}")
    for run in runs:
        name = run.split("\n", 1)[0].strip()
        rotation = int(name.split(":")[0])
        width, height, first, second = EXPECTED[rotation]
        parts = sections(run)
        check.expect("error" not in parts, f"run {name}: {parts.get('error')}")
        status = parts.get("daemon", [""])[0]
        check.expect(status == "==== daemon status 0", f"run {name}: lcd-touchd ended with {status!r}")
        failed = [float(line.split()[0]) for line in parts.get("failed", [])[1:] if line.strip()]
        # The first and the last report read that held a point.
        contact = [float(t) for t in parts.get("contact", ["==== contact"])[0].split()[2:]]
        if ":" in name:
            check.expect(len(contact) == 2 and any(contact[0] < t < contact[1] for t in failed),
                         f"run {name}: no failed touch read while a finger was down (failed reads at {failed} ms, "
                         f"contact {contact} ms)")
        else:
            check.expect(not failed, f"run {name}: touch reads failed at {failed} ms")
        check_device(check, parts.get("evtest", []), name, width, height)
        check_stream(check, parts.get("evtest", []), name, first, second)
        check_udev(check, parts.get("udev", []), name)
        check_libinput(check, parts.get("libinput", []), name, width, height, first, second)
    for failure in check.failures:
        print(f"FAIL: {failure}")
    if check.failures:
        print(f"kernel-test: {len(check.failures)} checks failed; the console is in {argv[1]}")
        return 1
    print(f"kernel-test: every touch check passed, runs {' '.join(argv[2:])}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
