#!/usr/bin/python3
"""Bus figures of the dashboard and the viewer on the simulator's Pi 4 model (virtual clock with bus
time): bytes on the wire per dashboard second for each page, and the viewer's frames per second and
bytes per frame for the committed animation.

Each figure is the difference between a run of 2 s and a run of 12 s (1 s and 11 s for the viewer), so start-up and the first
whole frame are left out. The dashboard reads the committed fake root (whose counters stand still,
so only the clock's digits and ring move there) and this machine's own /proc and /sys.
Usage: apps_figures.py LCD_DASHBOARD LCD_VIEW  (from the source tree's top)
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = "tests/dashboard/root"
GIF = "tests/view/square.gif"
QUIET_MS = 30
SUMMARY = re.compile(r"SPI ([\d.]+) ms: \d+ transfers, (\d+) bytes at")


def frame_starts(trace_path):
    """When each frame began on the wire: the first memory write (RAMWR, 2C) after a quiet spell
    longer than any one frame's traffic and shorter than the animation's shortest delay."""
    starts = []
    with open(trace_path, encoding="ascii") as trace:
        for line in trace:
            if line.rstrip().endswith("spi dc=0 len=1: 2C"):
                t = float(line.split()[0])
                if not starts or t - last > QUIET_MS:
                    starts.append(t)
                last = t
    return starts


def run(args, frames=None):
    """(SPI bytes, their time on a Pi 4's bus in ms, the times of the frames shown) of one run."""
    with tempfile.TemporaryDirectory() as work:
        env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
        # An empty touch script: without one the simulator plays its own, with touches.
        script = os.path.join(work, "none.script")
        open(script, "w", encoding="ascii").close()
        env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_PNG="", LCD_SIM_TIMING="pi4", TZ="UTC", LCD_SIM_SCRIPT=script)
        if frames:
            env["LCD_SIM_TRACE"] = os.path.join(work, "trace")
        done = subprocess.run(args, env=env, capture_output=True, check=True, timeout=300)
        match = SUMMARY.search(done.stderr.decode())
        shown = frame_starts(os.path.join(work, "trace")) if frames else []
        return int(match.group(2)), float(match.group(1)), shown


def per_second(args):
    short, _, _ = run(args + ["--run-for", "2"])
    long, _, _ = run(args + ["--run-for", "12"])
    return (long - short) / 10


def main():
    dashboard, view = sys.argv[1], sys.argv[2]
    start = ["--time", "2026-12-21T14:05:30"]
    print("dashboard, bytes on the wire per second (Pi 4 model, refresh 1 s):")
    for page in ("clock", "system", "network"):
        fixed = per_second([dashboard, "--root", ROOT, "--page", page] + start)
        live = per_second([dashboard, "--page", page] + start)
        print(f"  {page:8} fake root {fixed:9.0f}   this machine {live:9.0f}")
    print("viewer, the committed animation (6 frames in 600 ms, looping):")
    for fit in ([], ["--fill"]):
        short, short_ms, early = run([view] + fit + ["--run-for", "1", GIF], frames=True)
        long, long_ms, shown = run([view] + fit + ["--run-for", "11", GIF], frames=True)
        frames = len(shown) - len(early)
        end = max(early)
        rate = len([t for t in shown if end < t <= end + 10000]) / 10
        print(f"  {'fill' if fit else 'fit':4} {rate:5.1f} frames/s, {(long - short) / frames:8.0f} bytes and"
              f" {(long_ms - short_ms) / frames:5.1f} ms of Pi 4 bus a frame (the bus alone would allow"
              f" {frames * 1000 / (long_ms - short_ms):4.0f} frames/s)")


if __name__ == "__main__":
    main()
