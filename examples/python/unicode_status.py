#!/usr/bin/env python3
"""A status screen in any TrueType font: temperature in °C, check marks, arrows and Chinese.

The font is rendered at run time from --font (default: DejaVu Sans, if installed, else the
shipped Sans); what it lacks (the Chinese, here) comes from the shipped GB2312 font behind it.
Updates once a second, for --seconds or until Ctrl-C.
"""

import argparse
import os
import time

import touchlcd
from touchlcd import fonts

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BACKGROUND = (12, 20, 32)
INK = touchlcd.WHITE
GOOD, BAD = (90, 220, 120), (240, 80, 70)


def load_font(path: str | None, size: int) -> fonts.Font:
    """The font of `path` (or DejaVu Sans) at `size` pixels, with the GB2312 font behind it."""
    path = path or (DEJAVU if os.path.exists(DEJAVU) else None)
    base = fonts.SANS16 if path is None else fonts.Font.from_file(
        path, size, chars=[range(0x20, 0x7F), range(0xA0, 0x100), "✓✗↑↓→°…"])
    return base.with_fallback(fonts.GB2312_16_4BPP)


def cpu_temperature() -> float | None:
    try:
        with open("/sys/class/thermal/thermal_zone0/temp", encoding="ascii") as f:
            return int(f.read().strip()) / 1000
    except (OSError, ValueError):
        return None


def draw(canvas: touchlcd.Canvas, title: fonts.Font, body: fonts.Font, tick: int,
         temperature: float | None) -> None:
    canvas.clear(BACKGROUND)
    canvas.text_box(0, 8, canvas.width, title.line_height, "系统状态 · Status", font=title,
                    color=INK, align="center")
    shown = "n/a" if temperature is None else f"{temperature:.1f} °C"
    rows = [("温度 CPU", shown, temperature is None or temperature < 70),
            ("网络 Net", "↑ 12 ↓ 340 kB/s", True),
            ("备份 Backup", "✓ 03:00" if tick % 2 else "… running", tick % 2 == 1)]
    for i, (name, value, good) in enumerate(rows):
        y = 56 + 44 * i
        canvas.text(10, y, name, font=body, color=INK)
        canvas.text(10, y + body.line_height, value, font=body, color=GOOD if good else BAD)
    canvas.text_box(10, 200, canvas.width - 20, 110,
                    "Lines break at spaces and between 中文字符, aligned as asked.",
                    font=body, color=(160, 180, 200))


def main() -> None:
    parser = argparse.ArgumentParser(description=(__doc__ or "").splitlines()[0])
    parser.add_argument("--font", help="a TrueType or OpenType file (default: DejaVu Sans)")
    parser.add_argument("--seconds", type=int, default=None,
                        help="stop after this many updates (default: run until Ctrl-C)")
    args = parser.parse_args()
    try:
        title, body = load_font(args.font, 22), load_font(args.font, 16)
    except (OSError, ValueError) as error:
        parser.exit(1, f"unicode_status: {error}\n")
    canvas = touchlcd.Canvas(background=BACKGROUND)
    try:
        with touchlcd.Display() as display:
            tick = 0
            while args.seconds is None or tick < args.seconds:
                draw(canvas, title, body, tick, cpu_temperature())
                display.show(canvas)
                tick += 1
                time.sleep(1.0 - time.time() % 1.0)
    except touchlcd.DeviceError as error:
        parser.exit(1, f"unicode_status: {error}\n")
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
