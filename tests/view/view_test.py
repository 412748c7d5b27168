#!/usr/bin/python3
"""lcd-view run as a user runs it, on the simulated module: a tap pauses the animation and another
resumes it, a swipe goes to the next file, a slideshow without --loop ends by itself, and bad
arguments stop it with one line.
Usage: view_test.py LCD_VIEW GIF [EMULATOR]  (EMULATOR: a cross build's, to run the program with)"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

PROGRAM, GIF = sys.argv[1], sys.argv[2]
EMULATOR = [sys.argv[3]] if len(sys.argv) > 3 and sys.argv[3] else []
# A tap is told once the double-click gap (300 ms) has passed after it.
TAPS = "1000 0 down 86 160\n+60 0 up\n2000 0 down 86 160\n+60 0 up\n"
SWIPE_LEFT = "1000 0 down 30 160\n+200 0 move 140 160\n+0 0 up\n"
GREEN = (0, 255, 0)
failures = []


def run(work, name, args, script=""):
    """script None: none given, as a user runs the program."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    frames = os.path.join(work, name)
    # Bus time on the virtual clock: the presenter's thread then keeps a time of its own and hands
    # off to the program's, so a frame's transfers carry the time it went out. Without a Pi model
    # they carry whatever the program's clock reads when that thread gets the processor, which on a
    # loaded machine can be hundreds of virtual milliseconds after the frame was presented.
    env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_TIMING="pi4:" + frames + ".timing", LCD_SIM_PNG=frames + ".png",
               LCD_SIM_TRACE=frames + ".trace")
    if script is not None:
        env["LCD_SIM_SCRIPT"] = frames + ".script"
        with open(env["LCD_SIM_SCRIPT"], "w", encoding="ascii") as out:
            out.write(script)
    done = subprocess.run(EMULATOR + [PROGRAM] + args, env=env, capture_output=True, check=False, timeout=120)
    # When pixels were sent: the times of the memory writes (RAMWR, 2C) on the bus trace.
    times = []
    if os.path.exists(frames + ".trace"):  # a usage error ends the program before the board is set up
        with open(frames + ".trace", encoding="ascii") as trace:
            times = [float(line.split()[0]) for line in trace if line.rstrip().endswith("spi dc=0 len=1: 2C")]
    return done, times, frames + ".png"


def main():
    with tempfile.TemporaryDirectory() as work:
        done, times, _ = run(work, "taps", ["--run-for", "3", GIF], script=TAPS)
        paused = [t for t in times if 1500 <= t <= 2300]
        if done.returncode != 0 or paused or not [t for t in times if t > 2400] or not [t for t in times if t < 1400]:
            failures.append(f"tap to pause: status {done.returncode}, frames while paused {paused}, all {times}")

        green = os.path.join(work, "green.png")
        Image.new("RGB", (40, 30), GREEN).save(green)
        done, _, png = run(work, "swipe", ["--run-for", "2", "--fill", GIF, green], script=SWIPE_LEFT)
        if done.returncode != 0 or Image.open(png).convert("RGB").getcolors() != [(172 * 320, GREEN)]:
            failures.append(f"swipe to the next file: status {done.returncode}, the panel is not all green")

        # Without a script the run is the program's own: the animation plays until --run-for.
        done, times, _ = run(work, "no-script", ["--run-for", "10", GIF], script=None)
        if done.returncode != 0 or max(times, default=0) < 9000:
            failures.append(f"no script, --run-for 10: status {done.returncode}, last frame at {max(times, default=0)} ms")

        done, times, _ = run(work, "slideshow", ["--interval", "1", GIF, green])
        if done.returncode != 0:
            failures.append(f"slideshow without --loop: status {done.returncode}")

        usage = [(["--interval", "0", GIF], "lcd-view: --interval"), (["--fit", GIF], "lcd-view: unknown option"),
                 ([], "lcd-view: no file"), (["--loop", GIF], "lcd-view: --loop needs --interval")]
        for i, (args, start) in enumerate(usage):
            done, _, _ = run(work, f"usage-{i}", args)
            lines = done.stderr.decode(errors="replace").splitlines()
            if done.returncode != 2 or len(lines) != 1 or not lines[0].startswith(start):
                failures.append(f"{args}: status {done.returncode}, stderr {lines}")
        done, _, _ = run(work, "missing", [os.path.join(work, "nothing.gif")])
        if done.returncode != 1 or b"nothing.gif: no such file" not in done.stderr:
            failures.append(f"a missing file: status {done.returncode}, stderr {done.stderr!r}")
    if failures:
        print("\n".join(["FAIL"] + failures))
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
