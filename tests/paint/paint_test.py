#!/usr/bin/python3
"""The paint example on the simulated module: two fingers drawing at once make two unbroken
strokes in their colours, a finger that lifts and touches again starts a new stroke, and when the
first of two fingers lifts first the other goes on with its own stroke.
Usage: paint_test.py PAINT"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

# Touch x is mirrored onto the panel (171 - x); y is the panel's row.
SCRIPT = """\
1000 0 down 20 60
+0   1 down 20 200
+200 0 move 150 60
+0   1 move 150 200
+100 0 up
+0   1 up
+300 0 down 140 250
+200 0 move 60 250
+50  0 up
+300 0 down 160 280
+0   1 down 20 300
+200 0 move 100 280
+0   1 move 60 300
+100 0 up
+100 1 move 100 300
+100 1 move 140 300
+50  1 up
"""
RED, BLUE, WHITE = (255, 0, 0), (0, 0, 255), (255, 255, 255)


def main():
    with tempfile.TemporaryDirectory() as work:
        script, png = os.path.join(work, "script.txt"), os.path.join(work, "panel.png")
        with open(script, "w", encoding="ascii") as out:
            out.write(SCRIPT)
        env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
        env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_SCRIPT=script, LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_PNG=png)
        run = subprocess.run([sys.argv[1]], env=env, capture_output=True, check=False)
        if run.returncode != 0:
            sys.exit(f"FAIL: paint ended with {run.returncode}: {run.stderr.decode(errors='replace')}")
        panel = Image.open(png).convert("RGB")
    failures = []

    def expect(what, x, y, colour):
        if panel.getpixel((x, y)) != colour:
            failures.append(f"{what}: ({x}, {y}) is {panel.getpixel((x, y))}, expected {colour}")

    for x in range(22, 151):  # touch x 150 down to 21
        expect("first finger's stroke", x, 60, RED)
        expect("second finger's stroke", x, 200, BLUE)
    for x in range(32, 111):  # touch x 139 down to 61
        expect("the stroke after the lift", x, 250, RED)
    for x in range(13, 70):  # touch x 158 to 102: the first finger, lifted first
        expect("the first of the last two strokes", x, 280, RED)
    for x in range(33, 150):  # touch x 138 to 22: the second finger, before and after the lift
        expect("the stroke of the finger still down", x, 300, BLUE)
    # Had the finger still down been taken for the lifted one, a red line would join panel
    # (71, 280) to its next point, (71, 300), and run along its stroke.
    for y in range(284, 297):
        expect("between the first finger's end and the other", 71, y, WHITE)
    # The first stroke ends at panel (21, 60), the second starts at (31, 250): nothing between them.
    for y in list(range(80, 190, 10)) + [220, 235]:
        expect("between the two strokes", 26, y, WHITE)
    if failures:
        print("\n".join(["FAIL"] + failures[:10]))
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
