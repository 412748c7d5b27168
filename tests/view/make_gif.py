#!/usr/bin/python3
"""Writes the viewer's test animation: a square crossing a 48 x 48 screen in six frames, each frame
on a background colour of its own (so a test can tell them apart on the panel) and with a delay of
its own (so their times can be checked), looping forever.

Run from anywhere: /usr/bin/python3 tests/view/make_gif.py tests/view/square.gif
"""
import sys

from PIL import Image, ImageDraw

SIZE = 48
SQUARE = 12
# (background, delay in ms); GIF keeps delays in hundredths of a second.
FRAMES = [((200, 0, 0), 40), ((0, 160, 0), 80), ((0, 0, 200), 120),
          ((200, 200, 0), 60), ((0, 200, 200), 200), ((200, 0, 200), 100)]


def frame(index, background):
    image = Image.new("RGB", (SIZE, SIZE), background)
    x = index * (SIZE - SQUARE) // (len(FRAMES) - 1)
    ImageDraw.Draw(image).rectangle([x, 18, x + SQUARE - 1, 18 + SQUARE - 1], fill=(255, 255, 255))
    return image


def main(path):
    images = [frame(i, colour) for i, (colour, _) in enumerate(FRAMES)]
    images[0].save(path, save_all=True, append_images=images[1:], duration=[d for _, d in FRAMES], loop=0,
                   optimize=False, disposal=1)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_gif.py OUT.gif")
    main(sys.argv[1])
