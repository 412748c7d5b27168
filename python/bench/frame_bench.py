#!/usr/bin/env python3
"""Three frame loops, drawn by the package and by the usual Python stack, in one run.

A clock (a ring of seconds, the time and the date), a dashboard (a title, five rows of values,
bars and a gauge) and a slideshow (12-megapixel JPEG photographs fitted to the panel), each drawn
frame after frame:
  - touchlcd: drawn on a Canvas with the package's calls and shown with Display.show, which
    sends only the pixels that changed (on the simulated module, on its virtual clock);
  - Pillow + numpy: drawn with PIL.ImageDraw and a TrueType font (DejaVu Sans), converted to
    RGB565 with numpy and sent as spidev users do: the whole frame, or the bounding box of what
    changed (numpy's comparison with the previous frame).
Host CPU per frame (time.process_time): the drawing, and for Pillow the conversion and the
change-finding; the package finds the changes inside Display.show, together with the simulated
bus's own work, so that is given apart (an upper bound of the planner's share: on a Pi the bus
transfer is the kernel's, and spidev's in the Pillow pipeline, counted in neither). And the pixel
bytes on the wire per frame. Also: Font.from_file for a 16 px font of the 95 ASCII
characters, and the package's fitted-JPEG draw alone.

Run with the package importable: PYTHONPATH=build/python python3 python/bench/frame_bench.py
"""

import datetime
import math
import os
import tempfile
import time

os.environ.setdefault("LCD_SIM_CLOCK", "virtual")
os.environ.setdefault("LCD_SIM_PNG", "")

import numpy  # noqa: E402
from PIL import Image, ImageDraw, ImageFont, ImageOps  # noqa: E402

import touchlcd  # noqa: E402
from touchlcd import fonts  # noqa: E402

SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
W, H = touchlcd.PANEL_WIDTH, touchlcd.PANEL_HEIGHT
FRAMES = {"clock": 120, "dashboard": 60, "slideshow": 6}
BG, INK, ACCENT, DIM = (16, 24, 40), (255, 255, 255), (255, 190, 60), (60, 70, 90)


def values(frame):
    """The dashboard's figures at a frame: slowly moving, as a host's would."""
    return [50 + 40 * math.sin(frame / 7 + k) for k in range(5)]


def clock_time(frame):
    return datetime.datetime(2026, 12, 21, 19, 4, 0) + datetime.timedelta(seconds=frame)


# ---- touchlcd --------------------------------------------------------------------------------

class Package:
    def __init__(self):
        self.title = fonts.SANS24
        self.body = fonts.SANS16

    def clock(self, canvas, frame):
        now = clock_time(frame)
        canvas.clear(BG)
        canvas.arc(86, 120, 70, -90, 270, width=6, color=DIM)
        canvas.arc(86, 120, 70, -90, -90 + 6 * now.second, width=6, color=ACCENT)
        text = now.strftime("%H:%M:%S")
        canvas.text(86 - canvas.text_width(text, self.title) // 2, 106, text, font=self.title,
                    color=INK)
        date = now.strftime("%a %d %b %Y")
        canvas.text(86 - canvas.text_width(date, self.body) // 2, 230, date, font=self.body,
                    color=INK)

    def dashboard(self, canvas, frame):
        canvas.clear(BG)
        canvas.text(10, 8, "Host status", font=self.title, color=ACCENT)
        for i, v in enumerate(values(frame)):
            y = 50 + 34 * i
            canvas.text(10, y, ("cpu", "mem", "disk", "net", "temp")[i], font=self.body, color=INK)
            canvas.text(110, y, f"{v:.1f}", font=self.body, color=INK)
            canvas.rectangle(10, y + 20, 161, y + 27, color=DIM, fill=True, smooth=True, radius=3)
            canvas.rectangle(10, y + 20, 10 + int(151 * v / 100), y + 27, color=ACCENT, fill=True,
                             smooth=True, radius=3)
        canvas.arc(86, 270, 36, 135, 405, width=8, color=DIM)
        canvas.arc(86, 270, 36, 135, 135 + 2.7 * values(frame)[0], width=8, color=ACCENT)

    def slideshow(self, canvas, frame, photos):
        canvas.clear(touchlcd.BLACK)
        canvas.image(photos[frame % len(photos)], fit="contain", dither="diffusion")


def run_package(photos):
    package, canvas = Package(), touchlcd.Canvas(background=BG)
    results = {}
    with touchlcd.Display() as display:
        for name, frames in FRAMES.items():
            draw = getattr(package, name)
            args = (photos,) if name == "slideshow" else ()
            draw(canvas, frames, *args)              # the frame before the loop: on the panel
            display.show(canvas)
            cpu = show_cpu = 0.0
            sent = 0
            for frame in range(frames):
                start = time.process_time()
                draw(canvas, frame, *args)
                middle = time.process_time()
                sent += display.show(canvas)         # pixel bytes sent
                show_cpu += time.process_time() - middle
                cpu += middle - start
            results[name] = (cpu / frames * 1000, sent / frames, show_cpu / frames * 1000)
    return results


# ---- Pillow + numpy --------------------------------------------------------------------------

class Pillow:
    def __init__(self):
        self.title = ImageFont.truetype(SANS, 24)
        self.body = ImageFont.truetype(SANS, 16)

    def clock(self, frame):
        now = clock_time(frame)
        image = Image.new("RGB", (W, H), BG)
        draw = ImageDraw.Draw(image)
        draw.arc((16, 50, 156, 190), -90, 270, fill=DIM, width=6)
        draw.arc((16, 50, 156, 190), -90, -90 + 6 * now.second, fill=ACCENT, width=6)
        draw.text((86, 120), now.strftime("%H:%M:%S"), font=self.title, fill=INK, anchor="mm")
        draw.text((86, 240), now.strftime("%a %d %b %Y"), font=self.body, fill=INK, anchor="mm")
        return image

    def dashboard(self, frame):
        image = Image.new("RGB", (W, H), BG)
        draw = ImageDraw.Draw(image)
        draw.text((10, 8), "Host status", font=self.title, fill=ACCENT)
        for i, v in enumerate(values(frame)):
            y = 50 + 34 * i
            draw.text((10, y), ("cpu", "mem", "disk", "net", "temp")[i], font=self.body, fill=INK)
            draw.text((110, y), f"{v:.1f}", font=self.body, fill=INK)
            draw.rounded_rectangle((10, y + 20, 161, y + 27), 3, fill=DIM)
            draw.rounded_rectangle((10, y + 20, 10 + int(151 * v / 100), y + 27), 3, fill=ACCENT)
        draw.arc((50, 234, 122, 306), 135, 405, fill=DIM, width=8)
        draw.arc((50, 234, 122, 306), 135, 135 + 2.7 * values(frame)[0], fill=ACCENT, width=8)
        return image

    def slideshow(self, frame, photos):
        picture = Image.open(photos[frame % len(photos)]).convert("RGB")
        framed = Image.new("RGB", (W, H))
        fitted = ImageOps.contain(picture, (W, H), Image.LANCZOS)
        framed.paste(fitted, ((W - fitted.width) // 2, (H - fitted.height) // 2))
        return framed


def rgb565(image):
    """The numpy conversion such programs use: shifts and ors per channel, then the byte swap."""
    pixels = numpy.asarray(image)
    r = pixels[..., 0].astype(numpy.uint16)
    g = pixels[..., 1].astype(numpy.uint16)
    b = pixels[..., 2].astype(numpy.uint16)
    return (((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)).byteswap()


def bounding_box_bytes(previous, frame):
    """Pixel bytes of the bounding box of what differs (0 when nothing does), and its data."""
    changed = previous != frame
    rows, columns = numpy.nonzero(changed.any(axis=1)), numpy.nonzero(changed.any(axis=0))
    if rows[0].size == 0:
        return 0, None
    top, bottom, left, right = rows[0][0], rows[0][-1], columns[0][0], columns[0][-1]
    box = numpy.ascontiguousarray(frame[top:bottom + 1, left:right + 1]).tobytes()
    return len(box), box


def run_pillow(photos):
    pillow = Pillow()
    results = {}
    for name, frames in FRAMES.items():
        draw = getattr(pillow, name)
        args = (photos,) if name == "slideshow" else ()
        previous = rgb565(draw(frames, *args))
        whole = boxed = 0.0
        box_sent = 0
        for frame in range(frames):
            start = time.process_time()
            converted = rgb565(draw(frame, *args))
            data = converted.tobytes()                   # what a whole-frame send writes
            middle = time.process_time()
            sent, _ = bounding_box_bytes(previous, converted)
            end = time.process_time()
            whole += middle - start
            boxed += end - start
            box_sent += sent
            previous = converted
        results[name] = (whole / frames * 1000, len(data), boxed / frames * 1000,
                         box_sent / frames)
    return results


# ---- the run ---------------------------------------------------------------------------------

def make_photos(folder):
    """Two 12-megapixel (4000 x 3000) JPEG photographs: smooth gradients with some detail."""
    paths = []
    y, x = numpy.mgrid[0:3000, 0:4000].astype(numpy.float32)
    for k in range(2):
        r = 128 + 100 * numpy.sin(x / (300 + 90 * k))
        g = 128 + 100 * numpy.cos(y / (250 + 70 * k))
        b = 128 + 60 * numpy.sin((x + y) / 40)
        image = Image.fromarray(numpy.stack([r, g, b], axis=-1).astype(numpy.uint8))
        path = os.path.join(folder, f"photo{k}.jpg")
        image.save(path, quality=90)
        paths.append(path)
    return paths


def best_ms(call, repeat=7):
    times = []
    for _ in range(repeat):
        start = time.process_time()
        call()
        times.append(time.process_time() - start)
    return min(times) * 1000


def main():
    with tempfile.TemporaryDirectory(prefix="touchlcd-frames-") as folder:
        photos = make_photos(folder)
        package = run_package(photos)
        pillow = run_pillow(photos)
        canvas = touchlcd.Canvas()
        photo_ms = best_ms(lambda: canvas.image(photos[0], fit="contain", dither="diffusion"))

    def from_file():
        fonts._loaded.clear()                       # render again, not the per-process cache
        fonts.Font.from_file(SANS, 16, chars=range(0x20, 0x7F))
    font_ms = best_ms(from_file)

    print("host CPU per frame (ms) and pixel bytes on the wire per frame")
    print(f"{'loop':10} {'touchlcd draw':>22} {'show':>9} {'Pillow+numpy, whole frame':>27} "
          f"{'bounding box':>23} {'CPU ratio':>10}")
    for name in FRAMES:
        cpu, sent, show_cpu = package[name]
        whole_cpu, whole_bytes, box_cpu, box_bytes = pillow[name]
        print(f"{name:10} {cpu:9.2f} ms {sent:8.0f} B {show_cpu:6.2f} ms {whole_cpu:12.2f} ms "
              f"{whole_bytes:8.0f} B {box_cpu:11.2f} ms {box_bytes:8.0f} B "
              f"{(cpu + show_cpu) / box_cpu:9.2f}x")
    print("CPU ratio: touchlcd's draw and show against Pillow + numpy with the bounding box")
    print(f"Font.from_file, 16 px, 95 ASCII glyphs: {font_ms:.2f} ms")
    print(f"12 MP JPEG fitted to the panel, diffusion dither (Canvas.image): {photo_ms:.2f} ms")


if __name__ == "__main__":
    main()
