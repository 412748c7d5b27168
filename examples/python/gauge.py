#!/usr/bin/env python3
"""A smooth gauge: the processor's load as an antialiased arc with a needle, once a second.

Runs for --seconds, or until Ctrl-C. The dial is drawn once; each second only the arc, the
needle and the figure are drawn again, and only the pixels that changed go on the bus.
"""

import argparse
import math
import os
import time

import touchlcd
from touchlcd import fonts

BACKGROUND = (20, 22, 30)
TRACK, LOW, HIGH = (60, 64, 80), (80, 200, 255), (255, 90, 60)
START, SWEEP = 135.0, 270.0          # the dial runs clockwise from 7:30 to 4:30
CX, CY, RADIUS = 86, 150, 70


def load_percent() -> float:
    """The one-minute load average as a share of the processors, 0 to 100."""
    return min(100.0, 100.0 * os.getloadavg()[0] / (os.cpu_count() or 1))


def draw(canvas: touchlcd.Canvas, percent: float) -> None:
    canvas.clear(BACKGROUND)
    canvas.arc(CX, CY, RADIUS, START, START + SWEEP, width=14, color=TRACK)
    end = START + SWEEP * percent / 100
    canvas.arc(CX, CY, RADIUS, START, end, width=14, color=HIGH if percent > 80 else LOW)
    angle = math.radians(end)
    tip = (CX + (RADIUS - 24) * math.cos(angle), CY + (RADIUS - 24) * math.sin(angle))
    canvas.line(CX, CY, *tip, color=touchlcd.WHITE, width=3, smooth=True)
    canvas.circle(CX, CY, 6, color=touchlcd.WHITE, fill=True, smooth=True)
    canvas.circle(CX, CY, RADIUS + 14, color=touchlcd.WHITE, width=1.5, smooth=True, alpha=64)
    figure = f"{percent:.0f} %"
    canvas.text((canvas.width - canvas.text_width(figure, fonts.SANS24)) // 2, CY + 40, figure,
                font=fonts.SANS24, color=touchlcd.WHITE)
    canvas.text_box(0, 270, canvas.width, 30, "load", font=fonts.SANS16, color=TRACK,
                    align="center")


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("--seconds", type=int, default=None,
                        help="stop after this many updates (default: run until Ctrl-C)")
    args = parser.parse_args()
    canvas = touchlcd.Canvas(background=BACKGROUND)
    try:
        with touchlcd.Display() as display:
            shown = 0
            while args.seconds is None or shown < args.seconds:
                draw(canvas, load_percent())
                display.show(canvas)
                shown += 1
                time.sleep(1.0 - time.time() % 1.0)
    except touchlcd.DeviceError as error:
        parser.exit(1, f"gauge: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
