#!/usr/bin/env python3
"""A clock and status page: time, date, load, memory, temperature and uptime, once a second.

Only what changed goes to the panel each second. Runs until Ctrl-C, or for --seconds.
"""

import argparse
import datetime
import os
import socket
import time
from typing import NamedTuple

import touchlcd
from touchlcd import fonts

BACKGROUND = (16, 24, 40)
INK = touchlcd.WHITE
ACCENT = (255, 190, 60)


def read_first(path: str, default: str = "-") -> str:
    try:
        with open(path, encoding="ascii") as f:
            return f.readline().strip()
    except OSError:
        return default


def memory_used_percent() -> int | None:
    fields: dict[str, int] = {}
    try:
        with open("/proc/meminfo", encoding="ascii") as f:
            for line in f:
                name, value = line.split(":", 1)
                fields[name] = int(value.split()[0])
        return round(100 * (1 - fields["MemAvailable"] / fields["MemTotal"]))
    except (OSError, KeyError, ValueError, ZeroDivisionError):
        return None


def temperature() -> str:
    milli = read_first("/sys/class/thermal/thermal_zone0/temp", "")
    return f"{int(milli) / 1000:.1f} C" if milli.isdigit() else "-"


def uptime() -> str:
    seconds = read_first("/proc/uptime", "").split(" ")[0]
    try:
        total = int(float(seconds))
    except ValueError:
        return "-"
    return f"{total // 86400}d {total // 3600 % 24:02}:{total // 60 % 60:02}"


class Status(NamedTuple):
    """What the page shows of the machine: rows of (name, value), memory in use (%), the pid."""
    rows: list[tuple[str, str]]
    memory: int | None
    pid: int


def status() -> Status:
    """The status of the machine this runs on, now."""
    memory = memory_used_percent()
    return Status([
        ("host", socket.gethostname()[:9]),  # what fits beside the name
        ("load", read_first("/proc/loadavg").split(" ")[0]),
        ("mem", "-" if memory is None else f"{memory}%"),
        ("temp", temperature()),
        ("up", uptime()),
    ], memory, os.getpid())


def draw(canvas: touchlcd.Canvas, now: datetime.datetime, shown: Status) -> None:
    canvas.clear(BACKGROUND)
    canvas.time(10, 16, now.time(), font=fonts.FONT24, color=ACCENT)
    canvas.text(10, 48, now.strftime("%Y-%m-%d %a"), font=fonts.FONT16, color=INK)
    canvas.line(10, 76, 161, 76, color=ACCENT, width=2)
    for i, (name, value) in enumerate(shown.rows):
        y = 92 + 30 * i
        canvas.text(10, y, name, font=fonts.FONT16, color=ACCENT)
        canvas.text(64, y, value, font=fonts.FONT16, color=INK)
    if shown.memory is not None:
        canvas.rectangle(10, 250, 161, 266, color=INK)
        canvas.rectangle(12, 252, 12 + shown.memory * 147 // 100, 265, color=ACCENT, fill=True)
    canvas.text(10, 280, f"pid {shown.pid}", font=fonts.FONT12, color=INK)


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("--seconds", type=int, default=None,
                        help="stop after this many updates (default: run until Ctrl-C)")
    args = parser.parse_args()
    if args.seconds is not None and args.seconds < 1:
        parser.error(f"--seconds must be at least 1, not {args.seconds}")
    canvas = touchlcd.Canvas(background=BACKGROUND)
    try:
        with touchlcd.Display() as display:
            shown = 0
            while args.seconds is None or shown < args.seconds:
                draw(canvas, datetime.datetime.now(), status())
                display.show(canvas)
                shown += 1
                time.sleep(1.0 - time.time() % 1.0)
    except touchlcd.DeviceError as error:
        parser.exit(1, f"clock_status: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
