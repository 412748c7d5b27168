#!/usr/bin/env python3
"""Finger painting: strokes follow each finger (red for the first, green for the second).

A long press clears the canvas. Ends after --idle seconds without a touch (default: never), or
with Ctrl-C. On the simulator, LCD_SIM_SCRIPT=examples/assets/strokes.txt paints two strokes.
"""

import argparse

import touchlcd

COLOURS = (touchlcd.RED, touchlcd.GREEN)


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("--idle", type=float, default=None,
                        help="stop after this many seconds without a touch")
    args = parser.parse_args()
    canvas = touchlcd.Canvas()
    last: dict[int, tuple[int, int]] = {}
    try:
        with touchlcd.Display() as display, touchlcd.Touch(canvas) as touch:
            display.show(canvas)
            for event in touch.events(timeout=args.idle):
                if event.kind == "long_press":
                    canvas.clear()
                elif event.kind in ("down", "move") and event.finger is not None:
                    start = last.get(event.finger, (event.x, event.y))
                    canvas.line(*start, event.x, event.y, color=COLOURS[event.finger], width=3)
                    last[event.finger] = (event.x, event.y)
                elif event.kind == "up" and event.finger is not None:
                    last.pop(event.finger, None)
                else:
                    continue
                display.show(canvas)
    except touchlcd.DeviceError as error:
        parser.exit(1, f"paint: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
