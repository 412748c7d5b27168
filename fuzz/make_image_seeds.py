#!/usr/bin/env python3
"""Writes the seed corpora of the image fuzz targets: small PNG files of each colour type and bit
depth (corpus/png), baseline, progressive and grey JPEG files (corpus/jpeg), and GIF files with
local palettes, transparency, every disposal method and a loop count (corpus/gif), each kind also
cut short. Needs Pillow (Debian's python3-pil): /usr/bin/python3 fuzz/make_image_seeds.py"""

import io
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def gradient(mode, size=(9, 7)):
    """A picture of `mode` whose channels run across, down and diagonally."""
    width, height = size
    rgba = Image.new("RGBA", size)
    rgba.putdata([(x * 255 // (width - 1), y * 255 // (height - 1), (x + y) * 17 % 256, (x * y * 29) % 256)
                  for y in range(height) for x in range(width)])
    if mode == "P":
        return rgba.convert("RGB").quantize(colors=13)
    if mode == "I;16":
        return rgba.convert("L").point(lambda v: v * 257, "I").convert("I;16")
    return rgba.convert(mode)


def encoded(picture, fmt, **options):
    out = io.BytesIO()
    picture.save(out, fmt, **options)
    return out.getvalue()


def png_seeds():
    seeds = {}
    for mode in ("1", "L", "LA", "P", "RGB", "RGBA", "I;16"):
        seeds["%s.png" % mode.replace(";", "_")] = encoded(gradient(mode), "PNG")
    seeds["P_transparent.png"] = encoded(gradient("P"), "PNG", transparency=3)
    seeds["RGB_cut.png"] = seeds["RGB.png"][:60]
    return seeds


def jpeg_seeds():
    seeds = {
        "baseline.jpg": encoded(gradient("RGB", (19, 11)), "JPEG", quality=80),
        "baseline_444.jpg": encoded(gradient("RGB", (19, 11)), "JPEG", quality=80, subsampling=0),
        "progressive.jpg": encoded(gradient("RGB", (19, 11)), "JPEG", quality=80, progressive=True),
        "grey.jpg": encoded(gradient("L", (19, 11)), "JPEG", quality=80),
    }
    seeds["progressive_cut.jpg"] = seeds["progressive.jpg"][: len(seeds["progressive.jpg"]) * 2 // 3]
    return seeds


def gif_seeds():
    frames = []
    for i, colour in enumerate([(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]):
        frame = Image.new("RGB", (12, 8), (0, 0, 0))
        frame.paste(colour, (i * 3, i, i * 3 + 5, i + 5))
        frames.append(frame.quantize(colors=4 + i))  # a palette of its own: local colour tables
    animation = io.BytesIO()
    frames[0].save(animation, "GIF", save_all=True, append_images=frames[1:], duration=[10, 20, 30, 40],
                   disposal=[0, 1, 2, 3], loop=2, transparency=0, interlace=True)
    seeds = {
        "still.gif": encoded(gradient("P"), "GIF"),
        "animation.gif": animation.getvalue(),
    }
    seeds["animation_cut.gif"] = seeds["animation.gif"][: len(seeds["animation.gif"]) - 20]
    return seeds


def main():
    for target, seeds in (("png", png_seeds()), ("jpeg", jpeg_seeds()), ("gif", gif_seeds())):
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in sorted(seeds.items()):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
