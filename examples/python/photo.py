#!/usr/bin/env python3
"""Shows a picture file (any format Pillow reads) on the panel, fitted inside it or filling it."""

import argparse

from PIL import Image, ImageOps, UnidentifiedImageError

import touchlcd


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("path", help="the picture to show")
    parser.add_argument("--fill", action="store_true",
                        help="fill the panel and crop what is beyond (default: fit inside)")
    args = parser.parse_args()
    size = (touchlcd.PANEL_WIDTH, touchlcd.PANEL_HEIGHT)
    try:
        picture = ImageOps.exif_transpose(Image.open(args.path)).convert("RGB")
    except (OSError, UnidentifiedImageError) as error:
        parser.exit(1, f"photo: {args.path}: {error}\n")
    if args.fill:
        framed = ImageOps.fit(picture, size, Image.LANCZOS)
    else:
        framed = Image.new("RGB", size)
        fitted = ImageOps.contain(picture, size, Image.LANCZOS)
        framed.paste(fitted, ((size[0] - fitted.width) // 2, (size[1] - fitted.height) // 2))
    try:
        with touchlcd.Display() as display:
            display.show(framed)
    except touchlcd.DeviceError as error:
        parser.exit(1, f"photo: {error}\n")


if __name__ == "__main__":
    main()
