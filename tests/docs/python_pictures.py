#!/usr/bin/python3
"""The pictures of the Python examples in the docs, three panels side by side in each:

  OUT/python-examples.png  clock_status.py, paint.py and photo.py
  OUT/python-unicode.png   unicode_status.py, gauge.py and photo.py with a BMP

Each page is drawn by the example's own draw() from fixed figures (a time, a host, a load), not from
the machine it runs on, so that the pictures come out the same everywhere; paint.py runs on the
simulated module under the touch script of examples/assets/strokes.txt. Usage: python_pictures.py
OUT, from the repository, with the package on PYTHONPATH (tests/docs/pictures.py runs it for docs/).
"""

import datetime
import os
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                                "python"))

import clock_status  # noqa: E402
import gauge  # noqa: E402
import photo  # noqa: E402
import touchlcd  # noqa: E402
import unicode_status  # noqa: E402

GAP, GAP_COLOUR = 10, (128, 128, 128)
ASSETS = os.path.join("examples", "assets")
STATUS = clock_status.Status([("host", "kitchen"), ("load", "0.42"), ("mem", "37%"),
                              ("temp", "48.3 C"), ("up", "3d 07:15")], 37, 1234)


def picture(canvas: touchlcd.Canvas) -> Image.Image:
    image: Image.Image = canvas.to_image()
    return image


def clock_page() -> Image.Image:
    canvas = touchlcd.Canvas(background=clock_status.BACKGROUND)
    clock_status.draw(canvas, datetime.datetime(2026, 12, 21, 14, 5, 40), STATUS)
    return picture(canvas)


def painted_page(folder: str) -> Image.Image:
    png = os.path.join(folder, "paint.png")
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_PNG=png,
               LCD_SIM_SCRIPT=os.path.join(ASSETS, "strokes.txt"))
    subprocess.run([sys.executable, os.path.join("examples", "python", "paint.py")], env=env,
                   check=True, capture_output=True, timeout=120)
    return Image.open(png).convert("RGB")


def photo_page(name: str) -> Image.Image:
    canvas = touchlcd.Canvas()
    photo.draw(canvas, os.path.join(ASSETS, name), False, "diffusion")
    return picture(canvas)


def unicode_page() -> Image.Image:
    if not os.path.exists(unicode_status.DEJAVU):
        sys.exit(f"pictures: {unicode_status.DEJAVU} is missing (Debian: fonts-dejavu-core)")
    canvas = touchlcd.Canvas(background=unicode_status.BACKGROUND)
    title, body = (unicode_status.load_font(unicode_status.DEJAVU, size) for size in (22, 16))
    unicode_status.draw(canvas, title, body, 0, 48.3)
    return picture(canvas)


def gauge_page() -> Image.Image:
    canvas = touchlcd.Canvas(background=gauge.BACKGROUND)
    gauge.draw(canvas, 62.0)
    return picture(canvas)


def side_by_side(pages: list[Image.Image]) -> Image.Image:
    sheet = Image.new("RGB", (sum(p.width for p in pages) + GAP * (len(pages) - 1),
                              max(p.height for p in pages)), GAP_COLOUR)
    for i, page in enumerate(pages):
        sheet.paste(page, (sum(p.width + GAP for p in pages[:i]), 0))
    return sheet


def main() -> None:
    out = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        first = [clock_page(), painted_page(folder), photo_page("photo.jpg")]
    side_by_side(first).save(os.path.join(out, "python-examples.png"), optimize=True)
    second = [unicode_page(), gauge_page(), photo_page("showcase.bmp")]
    side_by_side(second).save(os.path.join(out, "python-unicode.png"), optimize=True)


if __name__ == "__main__":
    main()
