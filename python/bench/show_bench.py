#!/usr/bin/env python3
"""Figures for the Python package, measured side by side in one run.

Host time of converting a full 172 x 320 frame to RGB565 by touchlcd (Canvas.paste, in C++)
against the numpy conversion people write for such panels, for a Pillow image and for a numpy
array; the bus time of sending that frame on the simulated Pi 4; the bytes a 5 x 5 change costs
after a show. Run with the package importable (PYTHONPATH=build/python) on the simulated module.
"""

import os
import re
import subprocess
import sys
import textwrap
import timeit

import numpy
from PIL import Image

import touchlcd

WIDTH, HEIGHT = touchlcd.PANEL_WIDTH, touchlcd.PANEL_HEIGHT
REPEAT = 200


def numpy_rgb565(image):
    """The usual numpy conversion: shifts and ors per channel, then the byte swap for the wire."""
    pixels = numpy.asarray(image)
    r = pixels[..., 0].astype(numpy.uint16)
    g = pixels[..., 1].astype(numpy.uint16)
    b = pixels[..., 2].astype(numpy.uint16)
    return (((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)).byteswap()


def best_us(call):
    return min(timeit.repeat(call, number=REPEAT, repeat=5)) / REPEAT * 1e6


def bus_figures(code):
    """(SPI ms, SPI bytes) of a run of `code` on the simulated module, from its Pi 4 report."""
    report = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"touchlcd-bench-{os.getpid()}.txt")
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_PNG="", LCD_SIM_TIMING=f"pi4:{report}")
    subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env, check=True)
    with open(report, encoding="utf-8") as f:
        text = f.read()
    os.unlink(report)
    match = re.search(r"SPI ([0-9.]+) ms: \d+ transfers, (\d+) bytes", text)
    return float(match.group(1)), int(match.group(2))


SETUP = """
    import numpy, touchlcd
    rng = numpy.random.default_rng(1)
    frame = rng.integers(0, 256, (320, 172, 3), dtype=numpy.uint8)
    canvas = touchlcd.Canvas()
    with touchlcd.Display() as display:
"""


def main():
    rng = numpy.random.default_rng(1)
    array = rng.integers(0, 256, (HEIGHT, WIDTH, 3), dtype=numpy.uint8)
    image = Image.fromarray(array, "RGB")
    canvas = touchlcd.Canvas()

    paste_image = best_us(lambda: canvas.paste(image))
    numpy_image = best_us(lambda: numpy_rgb565(image))
    paste_array = best_us(lambda: canvas.paste(array))
    numpy_array = best_us(lambda: numpy_rgb565(array))

    idle_ms, idle_bytes = bus_figures(SETUP + "        pass\n")
    full_ms, full_bytes = bus_figures(SETUP + "        display.show(frame)\n")
    dot_ms, dot_bytes = bus_figures(SETUP + textwrap.indent(textwrap.dedent("""
        canvas.paste(frame)
        display.show(canvas)
        numpy.asarray(canvas)[60:65, 50:55] = touchlcd.RED
        display.show(canvas)
    """), "        "))
    send_ms = full_ms - idle_ms

    print(f"{'full-frame conversion to RGB565 (host)':44} {'touchlcd':>10} {'numpy':>10} "
          f"{'ratio':>7}")
    print(f"{'  from a Pillow RGB image':44} {paste_image:8.0f}us {numpy_image:8.0f}us "
          f"{paste_image / numpy_image:7.2f}")
    print(f"{'  from a (320, 172, 3) uint8 array':44} {paste_array:8.0f}us {numpy_array:8.0f}us "
          f"{paste_array / numpy_array:7.2f}")
    print(f"send of a full frame, simulated Pi 4 bus: {send_ms:.2f} ms, "
          f"{full_bytes - idle_bytes} bytes")
    print(f"Display.show of a Pillow image, conversion plus send: touchlcd "
          f"{paste_image / 1000 + send_ms:.2f} ms, numpy {numpy_image / 1000 + send_ms:.2f} ms")
    print(f"a 5 x 5 change after show: {dot_bytes - full_bytes} bytes on the wire "
          f"({dot_ms - full_ms:.3f} ms)")


if __name__ == "__main__":
    main()
