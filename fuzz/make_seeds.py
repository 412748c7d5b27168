#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small BMP files of every bit depth and header
variant for fuzz_bmp (corpus/bmp), and one short drawing program per operation for fuzz_draw
(corpus/draw, in the input format of draw_fuzz.cpp), and a few lines and boxes of text for
fuzz_text (corpus/text, in the input format of text_fuzz.cpp), and broker messages and touches for
fuzz_panel (corpus/panel, in the input format of panel_fuzz.cpp, for the shipped pages file), and
the shipped configuration files and a few odd ones for fuzz_config (corpus/config: a byte, 1 for a
pages file and 0 for the dashboard's, then the file). Run from anywhere: python3 fuzz/make_seeds.py"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, bits, pixels, info_size=40, compression=0, palette=None, offset=None, cut=None):
    """A BMP file: 14-byte file header, info header of info_size bytes (zeros past the first 40),
    palette, zeros up to `offset` (when below 4096), then `pixels` (rows as given, pad bytes included).
    `cut` keeps only that many bytes."""
    palette = palette or b""
    if offset is None:
        offset = 14 + info_size + len(palette)
    info = struct.pack("<IIIHHIIIIII", info_size, width & 0xFFFFFFFF, height & 0xFFFFFFFF, 1, bits,
                       compression, len(pixels), 2835, 2835, 0, 0)
    info += bytes(max(0, info_size - len(info)))
    body = info + palette
    if offset < 4096:
        body += bytes(max(0, offset - 14 - len(body)))
    data = struct.pack("<2sIHHI", b"BM", 14 + len(body) + len(pixels), 0, 0, offset) + body + pixels
    return data if cut is None else data[:cut]


def quad_palette(colours):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)


def bmp_seeds():
    grey256 = quad_palette([(i, i, 255 - i) for i in range(256)])
    return {
        "1bit_10x2.bmp": bmp(10, 2, 1, bytes([0xA0, 0x40, 0, 0, 0xFF, 0xC0, 0, 0]),
                             palette=quad_palette([(0, 0, 0), (255, 255, 255)])),
        "4bit_5x3.bmp": bmp(5, 3, 4, bytes([0x01, 0x23, 0x40, 0, 0x56, 0x78, 0x90, 0, 0xAB, 0xCD, 0xE0, 0]),
                            palette=quad_palette([(i * 16, 255 - i * 16, i * 8) for i in range(16)])),
        "8bit_3x2.bmp": bmp(3, 2, 8, bytes([0, 127, 255, 0, 1, 2, 3, 0]), palette=grey256),
        "16bit_555_2x2.bmp": bmp(2, 2, 16, struct.pack("<HHHH", 0x7FFF, 0x7C00, 0x03E0, 0x801F)),
        "16bit_565_2x2.bmp": bmp(2, 2, 16, struct.pack("<HHHH", 0xF800, 0x07E0, 0x001F, 0xFFFF), info_size=56),
        "16bit_bitfields_2x1.bmp": bmp(2, 1, 16, struct.pack("<HH", 0xF800, 0x07E0), compression=3),
        "24bit_3x2.bmp": bmp(3, 2, 24, bytes([0x10, 0x20, 0x30, 0, 0, 0xFF, 1, 2, 3, 0, 0, 0,
                                              4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0])),
        "32bit_2x2.bmp": bmp(2, 2, 32, bytes(range(16))),
        "24bit_truncated.bmp": bmp(4, 3, 24, bytes(range(36)), cut=54 + 20),
        "24bit_top_down.bmp": bmp(2, -2, 24, bytes(range(16))),
        "9bit_palette_too_long.bmp": bmp(2, 1, 9, bytes(4), palette=grey256),
        "0bit.bmp": bmp(2, 1, 0, bytes(4)),
        "48bit.bmp": bmp(1, 1, 48, bytes(8)),
        "header_only.bmp": bmp(1, 1, 24, b"", cut=30),
        "offset_past_end.bmp": bmp(1, 1, 24, bytes(4), offset=0x10000),
    }


def u8(v):
    return struct.pack("<B", v)


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def coord(v):
    """A coordinate as draw_fuzz.cpp reads it: below 464 directly, anything else after a marker."""
    return u16(v) if v < 464 else u16(0x8000) + u16(v & 0xFFFF)


def rotation(deg):
    return u16(deg // 90) if deg in (0, 90, 180, 270) else u16(0x8000) + u16(deg)


def small(v):
    return u8(v) if v < 10 else u8(0xF0) + u32(v)


def text(s):
    return u8(len(s)) + s


def canvas(width=172, height=320, rotate=0, depth=16):
    flag = u8(1) if depth == 1 else u8(0) + u16(depth)
    return u16(width) + u16(height) + rotation(rotate) + u16(0) + flag


OP = {name: i for i, name in enumerate(
    "new_image select_image set_rotate set_mirroring set_pixel clear clear_windows draw_image "
    "draw_bitmap draw_point draw_line draw_rectangle draw_circle draw_char draw_string_en "
    "draw_string_cn draw_num draw_float_num draw_time".split())}


def op(name, *args):
    return u8(OP[name]) + b"".join(args)


def draw_seeds():
    ink = u16(0x1234)
    bg = u16(0xFFFF)
    return {
        "pixels_rotated_mirrored": canvas(rotate=90) + op("set_pixel", coord(0), coord(0), ink)
        + op("set_mirroring", u8(1)) + op("set_pixel", coord(319), coord(171), ink)
        + op("set_rotate", rotation(270)) + op("set_pixel", coord(5), coord(7), ink),
        "clear_and_windows": canvas() + op("clear", u16(0xF800)) + op("clear_windows", coord(2), coord(3),
                                                                     coord(4), coord(5), ink),
        "image_and_bitmap": canvas(16, 16) + op("draw_image", coord(4), coord(4), u16(20), u16(3), u8(0xF8))
        + op("draw_bitmap", u8(0xA5)) + op("new_image", canvas(8, 4)) + op("select_image"),
        "shapes": canvas() + op("draw_point", coord(10), coord(10), ink, small(8), small(2))
        + op("draw_line", coord(0), coord(0), coord(171), coord(319), ink, small(3), small(1))
        + op("draw_rectangle", coord(5), coord(5), coord(60), coord(40), ink, small(2), small(1))
        + op("draw_circle", coord(86), coord(160), coord(50), ink, small(1), small(0)),
        "shapes_1bit": canvas(32, 16, depth=1) + op("draw_circle", coord(16), coord(8), coord(7), u16(1),
                                                    small(1), small(1))
        + op("draw_line", coord(31), coord(0), coord(0), coord(15), u16(0), small(1), small(0)),
        "shapes_out_of_range": canvas(64, 64) + op("draw_point", coord(3), coord(3), ink, small(0), small(1))
        + op("draw_circle", coord(30), coord(30), coord(9000), ink, small(9), small(1))
        + op("draw_line", coord(63), coord(63), coord(65535), coord(0), ink, small(1000), small(7)),
        "text_en": canvas() + op("draw_char", coord(0), coord(0), u8(ord("A")), u8(0), ink, bg)
        + op("draw_string_en", coord(10), coord(20), text(b"Hello, world! ~\x7f\x80\xff"), u8(6), bg, ink),
        "text_cn": canvas() + op("draw_string_cn", coord(0), coord(0), text(b"\xc4\xe3\xba\xc3 ok \xb0"), u8(1),
                                 bg, ink),
        "numbers": canvas(rotate=180) + op("draw_num", coord(0), coord(0), u32(-2147483648), u8(2), bg, ink)
        + op("draw_float_num", coord(0), coord(40), struct.pack("<d", 3.14159), u8(2), u8(3), u16(0), ink)
        + op("draw_float_num", coord(0), coord(80), struct.pack("<d", 1e308), u8(250), u8(4), bg, ink),
        "time": canvas() + op("draw_time", coord(4), coord(4), u16(2026), u8(12), u8(21), u8(23), u8(59),
                              u8(199), u8(5), bg, ink),
    }


def text_seeds():
    """Inputs of text_fuzz.cpp: canvas width, height, rotation, mirroring, then calls."""
    def screen(w, h, quarter=0, mirror=0):
        return u16(w) + u16(h) + u8(quarter) + u8(mirror)

    def draw_text(x, y, font, bg, fg, s):
        return u8(0) + u16(x) + u16(y) + u8(font) + u16(bg) + u16(fg) + text(s)

    def box(x, y, w, h, font, bg, fg, align, s):
        return u8(2) + u16(x) + u16(y) + u16(w) + u16(h) + u8(font) + u16(bg) + u16(fg) + u32(align) + text(s)

    mixed = "温度 23.5 °C ±0.1 → 树莓派的触摸液晶显示屏，设置。".encode()
    return {
        "line_latin": screen(172, 40) + draw_text(64, 64, 1, 0xFFFF, 0x001F, b"Hello, world! \xc2\xb5A \xe2\x86\x92"),
        "line_cjk_chain": screen(172, 40, 1) + draw_text(64, 64, 6, 0x0000, 0xFFFF, mixed),
        "invalid_utf8": screen(64, 32) + draw_text(64, 64, 0, 0xFFFF, 0xF800,
                                                   b"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe4\xb8\xf0\x9f\x98"),
        "box_left": screen(120, 100) + box(66, 66, 100, 80, 5, 0x1234, 0xFFFF, 0, mixed),
        "box_centre_rotated": screen(100, 120, 3, 1) + box(60, 60, 90, 60, 3, 0xFFFF, 0x07E0, 1, mixed),
        "box_right_loop": screen(80, 80) + box(64, 64, 40, 200, 7, 0xFFFF, 0xFFE0, 2, mixed + b"\xf0\x9f\x98\x80")
        + u8(1) + u8(7) + text(b"\xf0\x9f\x98\x80 missing"),
    }


def panel_seeds():
    """Inputs of panel_fuzz.cpp: steps of (what, milliseconds later, its fields, redraw or not).
    Topics 0-3 are the shipped pages file's state topics in order, 4 and 5 the page and backlight."""
    def message(topic, payload, redraw=1):
        return u8(topic) + u8(20) + text(payload) + u8(0) + u8(redraw)

    def finger(x, y):
        return u8(0xC1) + u8(20) + u16(x) + u16(y) + u8(1)

    lift = u8(0xC0) + u8(30) + u8(1)
    return {
        "states": message(3, b'{"temperature": 21.45, "humidity": 40}') + message(2, b"ON")
        + message(1, b'{"brightness": 128}') + message(0, b"22.5"),
        "bad_states": message(3, b'{"temperature": "warm"}') + message(2, b"maybe")
        + message(1, b'{"brightness": [1, 2]}') + message(0, b"1e400") + message(3, b"{not json"),
        "pages_and_backlight": message(4, b"1") + message(4, b"Climate") + message(4, b"9")
        + message(5, b'{"state": "ON", "brightness": 300}') + message(5, b"OFF"),
        "touch_after_state": message(2, b"OFF") + finger(130, 60) + lift + finger(20, 110)
        + u8(0xC1) + u8(100) + u16(150) + u16(110) + u8(1) + lift,
        "too_long": u8(3) + u8(1) + text(b'{"temperature": 1') + u8(0xF0) + u16(0xFFFF) + u8(0x30) + u8(1),
        "other_topic": u8(0xB0) + u8(5) + text(b"home/#") + text(b"ON") + u8(0) + u8(1),
    }


def config_seeds():
    """Inputs of config_fuzz.cpp: the shipped files, and pages files that stretch what is allowed."""
    def shipped(program, name):
        with open(os.path.join(HERE, "..", "programs", program, name), "rb") as f:
            return f.read()

    odd_pages = b"""rotation = 90
theme = "light"
[mqtt]
host = "broker"
[[pages]]
title = "Odd"
  [[pages.objects]]
  id = "wide"
  type = "slider"
  x = 170
  y = 319
  width = 320
  min = -1000000
  max = 1000000
  state_topic = "a/b"
  state_path = "x.0.y"
  [[pages.objects]]
  id = "fmt"
  type = "label"
  format = "{:>40}{}"
  state_topic = "a/b"
[[pages]]
[[pages]]
title = "\u00e9t\u00e9 \u2603"
"""
    return {
        "pages_shipped": b"\x01" + shipped("lcd-panel", "lcd-panel.toml"),
        "dashboard_shipped": b"\x00" + shipped("lcd-dashboard", "lcd-dashboard.toml"),
        "pages_odd": b"\x01" + odd_pages,
        "pages_not_toml": b"\x01[[pages]\nid = = 3\n",
    }


def write(folder, files):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    write("bmp", bmp_seeds())
    write("draw", draw_seeds())
    write("text", text_seeds())
    write("panel", panel_seeds())
    write("config", config_seeds())
