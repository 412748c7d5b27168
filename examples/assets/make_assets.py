#!/usr/bin/python3
"""Writes photo.jpg and spinner.gif, the pictures the documentation's commands show: a made-up
640 x 480 photograph of hills under an evening sky (a JPEG, with the fine texture and gradients that
show what dithering does), and a 120 x 120 animated GIF of a spinner, 12 frames of 80 ms, looping.

Run from this folder: python3 make_assets.py (needs Pillow)
"""
import math
import random

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 640, 480


def photo():
    rng = random.Random(25)
    picture = Image.new("RGB", (WIDTH, HEIGHT))
    pixels = picture.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            t = y / HEIGHT
            sky = (int(250 - 170 * t), int(150 - 60 * t), int(90 + 110 * t))
            far = HEIGHT * 0.55 + 30 * math.sin(x / 70.0) + 12 * math.sin(x / 23.0 + 2.0)
            near = HEIGHT * 0.72 + 40 * math.sin(x / 110.0 + 1.0) + 8 * math.sin(x / 17.0)
            grain = rng.randint(-6, 6)
            if y >= near:
                shade = 110 - int(0.35 * (y - near))
                colour = (30 + grain, max(shade, 40) + grain, 35 + grain)
            elif y >= far:
                colour = (70 + grain, 80 + grain, 120 + grain)
            else:
                colour = tuple(min(max(c + grain // 3, 0), 255) for c in sky)
            pixels[x, y] = colour
    draw = ImageDraw.Draw(picture)
    draw.ellipse((430, 120, 510, 200), fill=(255, 225, 120))
    picture.save("photo.jpg", quality=90)


def spinner():
    frames = []
    for step in range(12):
        frame = Image.new("P", (120, 120), 0)
        frame.putpalette([16, 24, 40] + [255, 190, 60] * 12 + [90, 110, 150] * 243)
        draw = ImageDraw.Draw(frame)
        for spoke in range(12):
            angle = math.radians(spoke * 30)
            lit = (spoke - step) % 12 == 0
            inner, outer = 22, 50
            draw.line((60 + inner * math.cos(angle), 60 + inner * math.sin(angle),
                       60 + outer * math.cos(angle), 60 + outer * math.sin(angle)),
                      fill=1 if lit else 13, width=9)
        frames.append(frame)
    frames[0].save("spinner.gif", save_all=True, append_images=frames[1:], duration=80, loop=0)


if __name__ == "__main__":
    photo()
    spinner()
