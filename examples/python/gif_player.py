#!/usr/bin/env python3
"""Plays a GIF animation on the panel, each frame for its own delay, fitted to the panel.

Plays as often as the file's loop count says (for ever, for most), or stops after --frames
frames; Ctrl-C stops it too. Only what changed from frame to frame goes on the bus.
"""

import argparse
import time

import touchlcd


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("path", help="the GIF file")
    parser.add_argument("--frames", type=int, default=None,
                        help="stop after this many frames (default: as the file's loop "
                             "count says)")
    args = parser.parse_args()
    try:
        animation = touchlcd.Animation(args.path)
    except (OSError, touchlcd.ImageError) as error:
        parser.exit(1, f"gif_player: {error}\n")
    canvas = touchlcd.Canvas(background=touchlcd.BLACK)
    try:
        with touchlcd.Display() as display:
            due = time.monotonic()
            for shown, delay in enumerate(animation, start=1):
                animation.draw(canvas, fit="contain")
                time.sleep(max(0.0, due - time.monotonic()))
                display.show(canvas)
                due += delay
                if args.frames is not None and shown >= args.frames:
                    break
    except (touchlcd.ImageError, touchlcd.DeviceError) as error:
        parser.exit(1, f"gif_player: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
