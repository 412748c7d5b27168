#!/usr/bin/env python3
"""A photo frame: shows pictures on the panel, fitted inside it (or filling it), dithered.

PNG, JPEG, GIF and BMP files go through the library's own loader, which decodes a large JPEG at the
reduced size it is shown at; any other format Pillow reads is decoded by Pillow and then fitted
the same way. With several pictures, each stays --seconds before the next, round and round.
"""

import argparse
import itertools
import time
from typing import Literal

import touchlcd

LIBRARY_FORMATS = (b"\x89PNG", b"\xff\xd8\xff", b"GIF8", b"BM")


def draw(canvas: touchlcd.Canvas, path: str, fill: bool,
         dither: Literal["none", "ordered", "diffusion"]) -> None:
    """The picture at `path` over a black canvas, fitted or filling; OSError or ImageError."""
    canvas.clear(touchlcd.BLACK)
    fit: Literal["cover", "contain"] = "cover" if fill else "contain"
    with open(path, "rb") as f:
        start = f.read(4)
    if start.startswith(LIBRARY_FORMATS):
        canvas.image(path, fit=fit, dither=dither)
        return
    from PIL import Image, ImageOps, UnidentifiedImageError
    try:
        picture = ImageOps.exif_transpose(Image.open(path))
    except UnidentifiedImageError as error:
        raise touchlcd.ImageError(str(error)) from None
    canvas.image(picture, fit=fit, dither=dither)


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("paths", nargs="+", metavar="path", help="the pictures to show")
    parser.add_argument("--fill", action="store_true",
                        help="fill the panel and crop what is beyond (default: fit inside)")
    parser.add_argument("--dither", choices=("none", "ordered", "diffusion"), default="diffusion",
                        help="how the steps of RGB565 are hidden (default: diffusion)")
    parser.add_argument("--seconds", type=float, default=10.0,
                        help="how long each of several pictures stays (default: 10)")
    parser.add_argument("--rounds", type=int, default=None,
                        help="stop after showing the pictures this many times (default: never, "
                             "or once for a single picture)")
    args = parser.parse_args()
    rounds = args.rounds if args.rounds is not None else (1 if len(args.paths) == 1 else None)
    canvas = touchlcd.Canvas()
    try:
        with touchlcd.Display() as display:
            cycle = itertools.repeat(args.paths) if rounds is None else [args.paths] * rounds
            for index, path in enumerate(itertools.chain.from_iterable(cycle)):
                if index:
                    time.sleep(args.seconds)
                draw(canvas, path, args.fill, args.dither)
                display.show(canvas)
    except (OSError, touchlcd.ImageError, touchlcd.DeviceError) as error:
        parser.exit(1, f"photo: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
