#!/usr/bin/env python3
"""Writes showcase.bmp, the picture the showcase program loads: an 80 x 60, 24-bit, bottom-up BMP of
a sunset over hills with a row of primary colours, so a channel or row-order mistake shows.

Run from this folder: python3 make_showcase_bmp.py
"""
import math
import struct

WIDTH, HEIGHT = 80, 60


def pixel(x, y):
    """(r, g, b) of the pixel in column x, row y (row 0 at the top)."""
    if y >= HEIGHT - 6:  # colour bars: red, green, blue, white, black
        return [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)][x * 5 // WIDTH]
    hill = HEIGHT - 20 + 6 * math.sin(x / 9.0) + 3 * math.sin(x / 4.0 + 1.0)
    if y >= hill:
        shade = int(120 - 2 * (y - hill))
        return (20, max(shade, 40), 30)
    if (x - 56) ** 2 + (y - 22) ** 2 <= 81:
        return (255, 220, 60)
    t = min(y / (HEIGHT - 20), 1.0)
    return (int(40 + 215 * t), int(60 + 80 * t), int(160 - 100 * t))


def main():
    row_bytes = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(HEIGHT)):  # bottom row first
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open("showcase.bmp", "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
