#!/usr/bin/python3
"""lcd-dashboard run as a user runs it, on the simulated module: swipes change the page, the
configured idle times darken the panel and a tap wakes it without changing the page, and a bad
configuration or argument stops it with one line and status 2.
Usage: dashboard_test.py LCD_DASHBOARD ROOT [EMULATOR]  (EMULATOR: a cross build's, to run the program with)"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
EMULATOR = [sys.argv[3]] if len(sys.argv) > 3 and sys.argv[3] else []
START = ["--root", ROOT, "--time", "2026-12-21T14:05:30"]
# Touch x is mirrored onto the panel (171 - x): a finger moving to larger touch x swipes left.
SWIPE_LEFT = "5000 0 down 30 160\n+200 0 move 140 160\n+0 0 up\n"
SWIPE_RIGHT = "5000 0 down 140 160\n+200 0 move 30 160\n+0 0 up\n"
TAP = "4000 0 down 86 160\n+60 0 up\n"
IDLE = "[idle]\ndim_after = 1\ndark_after = 2\nfade_ms = 200\n"
failures = []


def run(work, name, args, script="", config=None):
    """script None: none given, as a user runs the program."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    png = os.path.join(work, name + ".png")
    env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_PNG=png, LCD_SIM_TRACE=os.path.join(work, name + ".trace"), TZ="UTC")
    if script is not None:
        env["LCD_SIM_SCRIPT"] = os.path.join(work, name + ".script")
        with open(env["LCD_SIM_SCRIPT"], "w", encoding="ascii") as out:
            out.write(script)
    if config is not None:
        args = args + ["--config", os.path.join(work, name + ".toml")]
        with open(args[-1], "w", encoding="utf-8") as out:
            out.write(config)
    done = subprocess.run(EMULATOR + [PROGRAM] + args, env=env, capture_output=True, check=False, timeout=120)
    return done, png


def picture(work, name, args, **kwargs):
    done, png = run(work, name, args, **kwargs)
    if done.returncode != 0:
        failures.append(f"{name}: status {done.returncode}: {done.stderr.decode(errors='replace')}")
        return None
    return Image.open(png).convert("RGB")


def expect_same(what, a, b):
    if a is None or b is None:
        return
    if ImageChops.difference(a, b).getbbox() is not None:
        failures.append(f"{what}: the panels differ")


def expect_usage_error(work, name, args, start, config=None):
    done, _ = run(work, name, args, config=config)
    err = done.stderr.decode(errors="replace")
    lines = [line for line in err.splitlines() if not line.startswith("lcd-sim")]
    if done.returncode != 2 or len(lines) != 1 or not lines[0].startswith(start):
        failures.append(f"{name}: status {done.returncode}, stderr {err!r}; expected 2 and one line {start!r}...")


def main():
    with tempfile.TemporaryDirectory() as work:
        seconds = ["--run-for", "7"]
        # The system page shows the build machine's disk, which others may be writing to: the swipes
        # go through the other pages, in an order of the configuration's.
        pages = "pages = [\"network\", \"clock\"]\n"
        network = picture(work, "network", START + seconds + ["--page", "network"])
        left = picture(work, "left", START + seconds + ["--page", "clock"], script=SWIPE_LEFT, config=pages)
        right = picture(work, "right", START + seconds + ["--page", "clock"], script=SWIPE_RIGHT, config=pages)
        expect_same("swipe left from the clock (the next page, round to the first)", left, network)
        expect_same("swipe right from the clock (the page before)", right, network)
        unswiped = picture(work, "unswiped", START + seconds + ["--page", "clock"], config=pages)
        if unswiped is not None and network is not None and ImageChops.difference(unswiped, network).getbbox() is None:
            failures.append("the clock and network pages look alike")

        dark = picture(work, "dark", START + ["--run-for", "3"], config=IDLE)
        if dark is not None and dark.getbbox() is not None:
            failures.append("after dark_after the panel is not dark")
        # Woken at 4 s, seen at 5 s, before the backlight dims again.
        woken = picture(work, "woken", START + ["--run-for", "5"], script=TAP, config=IDLE)
        clock_then = picture(work, "clock-5", START + ["--run-for", "5", "--page", "clock"])
        expect_same("a tap wakes the panel on the page it showed", woken, clock_then)

        # Without a script the run is the program's own: nothing ends it before --run-for.
        done, _ = run(work, "no-script", START + ["--run-for", "10", "--page", "clock"], script=None)
        with open(os.path.join(work, "no-script.trace"), encoding="ascii") as trace:
            sent = [float(line.split()[0]) for line in trace if line.rstrip().endswith("spi dc=0 len=1: 2C")]
        if done.returncode != 0 or not sent or max(sent) < 9000:
            failures.append(f"no script, --run-for 10: status {done.returncode}, last frame at {max(sent, default=0)} ms")

        path = os.path.join(work, "bad.toml")
        expect_usage_error(work, "bad", [], f"lcd-dashboard: {path}:2:8: text must be a colour",
                           config="[colors]\ntext = \"white\"\n")
        expect_usage_error(work, "no-root", ["--root", os.path.join(work, "nowhere")], "lcd-dashboard: --root")
        expect_usage_error(work, "no-page", START + ["--page", "weather"], "lcd-dashboard: --page")
    if failures:
        print("\n".join(["FAIL"] + failures))
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
