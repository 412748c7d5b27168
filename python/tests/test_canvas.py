"""The canvas: pixels equal to the C library's, zero-copy views, conversions, bad arguments."""

import datetime
import os
import random

import numpy
import pytest
from PIL import Image

import touchlcd
from touchlcd import fonts

MIRRORS = {None: 0, "horizontal": 1, "vertical": 2, "both": 3}
ASCII_FONTS = [fonts.FONT8, fonts.FONT12, fonts.FONT16, fonts.FONT20, fonts.FONT24, fonts.FONT48,
               fonts.FONT50]
CN_FONTS = [fonts.FONT12CN, fonts.FONT24CN]


def random_commands(rng, canvas, count):
    """Pairs of (Python call, reference command line) that draw the same thing."""
    w, h = canvas.width, canvas.height

    def colour():
        value = rng.randrange(0x10000)
        if rng.random() < 0.3:
            rgb = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
            return rgb, touchlcd.rgb565(*rgb)
        return value, value

    def at():
        return rng.randrange(w + 1), rng.randrange(h + 1)

    def background():
        return (None, 0xFFFF) if rng.random() < 0.5 else colour()

    steps = []
    for _ in range(count):
        kind = rng.choice(["clear", "pixel", "point", "line", "rectangle", "circle", "text",
                           "text_cn", "number", "float", "time"])
        c, cv = colour()
        size = rng.randrange(1, 9)
        if kind == "clear":
            steps.append((lambda k=c: canvas.clear(k), f"clear {cv}"))
        elif kind == "pixel":
            x, y = at()
            steps.append((lambda x=x, y=y, k=c: canvas.pixel(x, y, k), f"pixel {x} {y} {cv}"))
        elif kind == "point":
            x, y = at()
            steps.append((lambda x=x, y=y, k=c, s=size: canvas.point(x, y, k, size=s),
                          f"point {x} {y} {cv} {size}"))
        elif kind in ("line", "rectangle"):
            (x0, y0), (x1, y1) = at(), at()
            flag = rng.random() < 0.5
            if kind == "line":
                style = "dotted" if flag else "solid"
                steps.append((lambda a=(x0, y0, x1, y1), k=c, s=size, st=style:
                              canvas.line(*a, k, width=s, style=st),
                              f"line {x0} {y0} {x1} {y1} {cv} {size} {int(flag)}"))
            else:
                steps.append((lambda a=(x0, y0, x1, y1), k=c, s=size, f=flag:
                              canvas.rectangle(*a, k, width=s, fill=f),
                              f"rectangle {x0} {y0} {x1} {y1} {cv} {size} {int(flag)}"))
        elif kind == "circle":
            x, y, r = rng.randrange(w + 1), rng.randrange(h), rng.randrange(60)
            fill = rng.random() < 0.5
            steps.append((lambda a=(x, y, r), k=c, s=size, f=fill:
                          canvas.circle(*a, k, width=s, fill=f),
                          f"circle {x} {y} {r} {cv} {size} {int(fill)}"))
        elif kind in ("text", "text_cn"):
            font = rng.choice(ASCII_FONTS if kind == "text" else CN_FONTS)
            alphabet = sorted(font.characters)
            text = "".join(rng.choice(alphabet) for _ in range(rng.randrange(1, 6)))
            encoded = text.encode("ascii" if kind == "text" else "gb2312").hex()
            (x, y), (bg, bgv) = at(), background()
            steps.append((lambda x=x, y=y, t=text, f=font, k=c, b=bg:
                          canvas.text(x, y, t, font=f, color=k, background=b),
                          f"text {font.name} {x} {y} {bgv} {cv} {encoded}"))
        elif kind == "number":
            font, value = rng.choice(ASCII_FONTS), rng.randrange(-2**31, 2**31)
            (x, y), (bg, bgv) = at(), background()
            steps.append((lambda x=x, y=y, v=value, f=font, k=c, b=bg:
                          canvas.number(x, y, v, font=f, color=k, background=b),
                          f"number {font.name} {x} {y} {bgv} {cv} {value}"))
        elif kind == "float":
            font, value = rng.choice(ASCII_FONTS), rng.uniform(-1e4, 1e4)
            decimals = rng.randrange(1, 6)
            (x, y), (bg, bgv) = at(), background()
            steps.append((lambda x=x, y=y, v=value, f=font, k=c, b=bg, d=decimals:
                          canvas.number(x, y, v, font=f, color=k, background=b, decimals=d),
                          f"float {font.name} {x} {y} {bgv} {cv} {decimals} {value!r}"))
        else:
            font = rng.choice(ASCII_FONTS)
            t = (rng.randrange(100), rng.randrange(100), rng.randrange(100))
            (x, y), (bg, bgv) = at(), background()
            steps.append((lambda x=x, y=y, v=t, f=font, k=c, b=bg:
                          canvas.time(x, y, v, font=f, color=k, background=b),
                          f"time {font.name} {x} {y} {bgv} {cv} {t[0]} {t[1]} {t[2]}"))
    return steps


@pytest.mark.parametrize("rotate", [0, 90, 180, 270])
@pytest.mark.parametrize("mirror", list(MIRRORS))
def test_random_drawing_matches_the_library(reference, capfd, rotate, mirror):
    rng = random.Random(f"{rotate}-{mirror}")
    for _ in range(3):
        width, height = rng.randrange(20, 120), rng.randrange(20, 120)
        canvas = touchlcd.Canvas(width, height, rotate=rotate, mirror=mirror, background=0x1234)
        steps = random_commands(rng, canvas, 40)
        for call, _ in steps:
            call()
        expected = reference(f"canvas {width} {height} {rotate} {MIRRORS[mirror]} {0x1234}",
                             [line for _, line in steps], (height, width))
        drawn = numpy.asarray(canvas)
        assert numpy.array_equal(drawn, expected), \
            f"first difference at {numpy.argwhere(drawn != expected)[0]}"


def test_the_array_is_the_canvas():
    canvas = touchlcd.Canvas(30, 20, background=touchlcd.BLUE)
    view = numpy.asarray(canvas)
    assert view.shape == (20, 30)
    assert numpy.shares_memory(view, numpy.asarray(canvas))
    assert (view == touchlcd.BLUE).all()
    canvas.pixel(3, 4, touchlcd.RED)
    assert view[4, 3] == touchlcd.RED
    view[5:7, 10:12] = 0x07E0
    assert canvas.get_pixel(11, 6) == 0x07E0
    # The memory holds the panel's byte stream: high byte first.
    assert bytes(memoryview(canvas))[2 * (4 * 30 + 3):][:2] == b"\xf8\x00"


def test_rotated_canvas_view_is_the_buffer():
    canvas = touchlcd.Canvas(30, 20, rotate=90)
    assert (canvas.width, canvas.height, canvas.size) == (20, 30, (30, 20))
    canvas.pixel(0, 0, touchlcd.RED)        # logical top-left at rotation 90: buffer top-right
    assert numpy.asarray(canvas)[0, 29] == touchlcd.RED


def reference_565(rgb):
    r, g, b = (rgb[..., i].astype(numpy.uint16) for i in range(3))
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def widen(values):
    r, g, b = values >> 11, (values >> 5) & 0x3F, values & 0x1F
    return numpy.stack([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)], axis=-1)


def test_paste_converts_as_the_reference_formulas():
    rng = numpy.random.default_rng(7)
    rgb = rng.integers(0, 256, (40, 30, 3), dtype=numpy.uint8)
    rgba = rng.integers(0, 256, (40, 30, 4), dtype=numpy.uint8)
    native = rng.integers(0, 0x10000, (40, 30), dtype=numpy.uint16)
    under = rng.integers(0, 0x10000, (40, 30), dtype=numpy.uint16)

    cases = {
        "rgb array": (rgb, reference_565(rgb)),
        "uint16 array": (native, native),
        "big-endian uint16 array": (native.astype(">u2"), native),
        "Pillow RGB": (Image.fromarray(rgb, "RGB"), reference_565(rgb)),
        "Pillow L": (Image.fromarray(rgb[..., 0], "L"),
                     reference_565(numpy.repeat(rgb[..., :1], 3, axis=2))),
        "strided rgb array": (rgb[:, ::-1], reference_565(rgb[:, ::-1])),
    }
    alpha = rgba[..., 3:].astype(numpy.uint32)
    mixed = (rgba[..., :3] * alpha + widen(under.astype(numpy.uint32)) * (255 - alpha) + 127) // 255
    cases["rgba array over the canvas"] = (rgba, reference_565(mixed))
    cases["Pillow RGBA over the canvas"] = (Image.fromarray(rgba, "RGBA"), reference_565(mixed))

    for name, (source, expected) in cases.items():
        canvas = touchlcd.Canvas(30, 40)
        numpy.asarray(canvas)[:] = under
        canvas.paste(source)
        assert numpy.array_equal(numpy.asarray(canvas), expected), name


def test_sixteen_bit_grey_keeps_its_high_byte():
    """Pillow's 16-bit grey images, as a 16-bit PNG opens, neither clipped to white nor wrapped."""
    samples = numpy.array([[0, 1000, 32768, 65535, 255, 256]], dtype=numpy.uint16)
    high = (samples >> 8).astype(numpy.uint8)
    expected = reference_565(numpy.repeat(high[..., None], 3, axis=2))
    sources = {
        "I;16": Image.fromarray(samples),
        "I;16B": Image.fromarray(samples.astype(">u2"), "I;16B"),
        "I": Image.fromarray(samples.astype(numpy.int32), "I"),
    }
    for mode, image in sources.items():
        assert image.mode == mode
        pasted, drawn = touchlcd.Canvas(6, 1), touchlcd.Canvas(6, 1)
        pasted.paste(image)
        drawn.image(image, fit="none")
        assert numpy.array_equal(numpy.asarray(pasted), expected), mode
        assert numpy.array_equal(numpy.asarray(drawn), expected), mode


def test_an_unconstructed_canvas_raises():
    """Canvas.__new__ alone builds no C++ canvas: every use raises instead of touching memory."""
    canvas = touchlcd.Canvas.__new__(touchlcd.Canvas)
    uses = [lambda: canvas.clear(touchlcd.RED), lambda: canvas.width, lambda: bytes(memoryview(canvas)),
            lambda: canvas.text(0, 0, "x"), lambda: canvas.pixel(0, 0, 0), lambda: canvas.to_image(),
            lambda: canvas.paste(numpy.zeros((2, 2, 3), numpy.uint8))]
    for use in uses:
        with pytest.raises(TypeError, match="never set up"):
            use()


def test_paste_clips_and_follows_rotation():
    rng = numpy.random.default_rng(3)
    values = rng.integers(0, 0x10000, (10, 12), dtype=numpy.uint16)
    canvas = touchlcd.Canvas(20, 16, background=0)
    canvas.paste(values, -4, 10)
    expected = numpy.zeros((16, 20), numpy.uint16)
    expected[10:16, 0:8] = values[0:6, 4:12]
    assert numpy.array_equal(numpy.asarray(canvas), expected)

    turned = touchlcd.Canvas(16, 20, rotate=90, background=0)
    turned.paste(numpy.rot90(values, 1).copy(), 0, 0)    # logical 20 x 16, drawn upright
    upright = touchlcd.Canvas(20, 16, background=0)
    upright.paste(numpy.rot90(values, 1).copy(), 0, 0)
    assert numpy.array_equal(numpy.asarray(turned), numpy.rot90(numpy.asarray(upright), -1))


def test_to_image_widens_each_channel():
    canvas = touchlcd.Canvas(2, 1)
    canvas.pixel(0, 0, 0xF800)
    canvas.pixel(1, 0, 0x0821)                 # the lowest step of each channel
    assert list(canvas.to_image().getdata()) == [(255, 0, 0), (8, 4, 8)]


def test_bmp_and_image(tmp_path):
    picture = numpy.zeros((3, 4, 3), numpy.uint8)
    picture[1, 2] = (255, 0, 0)
    Image.fromarray(picture).save(tmp_path / "p.bmp")
    canvas = touchlcd.Canvas(8, 8, background=touchlcd.WHITE)
    canvas.bmp(tmp_path / "p.bmp")
    assert canvas.get_pixel(2, 1) == touchlcd.RED and canvas.get_pixel(0, 0) == 0
    canvas.rgb565(bytes([0x1F, 0x00]) * 4, 4, 4, 2, 2)  # blue, low byte first
    assert canvas.get_pixel(5, 5) == touchlcd.BLUE


BAD_ARGUMENTS = [
    ("size beyond the limit", lambda: touchlcd.Canvas(70000, 10), ValueError, "width"),
    ("rotation", lambda: touchlcd.Canvas(rotate=45), ValueError, "rotate"),
    ("mirror", lambda: touchlcd.Canvas(mirror="up"), ValueError, "mirror"),
    ("colour too large", lambda c: c.clear(0x10000), ValueError, "RGB565"),
    ("colour channel", lambda c: c.clear((0, 300, 0)), ValueError, "0..255"),
    ("colour type", lambda c: c.clear("red"), TypeError, "color"),
    ("line off the canvas", lambda c: c.line(0, 0, 173, 0), ValueError, "end x 173"),
    ("negative point", lambda c: c.point(-1, 0), ValueError, "point x -1"),
    ("float coordinate", lambda c: c.pixel(1.5, 2), TypeError, "x must be an int"),
    ("line width", lambda c: c.line(0, 0, 5, 5, width=9), ValueError, "width 9"),
    ("line style", lambda c: c.line(0, 0, 5, 5, style="dashed"), ValueError, "style"),
    ("circle centre", lambda c: c.circle(10, 320, 5), ValueError, "centre y"),
    ("radius", lambda c: c.circle(10, 10, 9000), ValueError, "radius"),
    ("text below", lambda c: c.text(0, 321, "x"), ValueError, "text y"),
    ("text type", lambda c: c.text(0, 0, b"x"), TypeError, "str"),
    ("align", lambda c: c.text_box(0, 0, 9, 9, "x", align="justify"), ValueError, "align"),
    ("alpha of a plain line", lambda c: c.line(0, 0, 5, 5, alpha=9), ValueError, "smooth"),
    ("smooth width", lambda c: c.line(0, 0, 5, 5, width=-1, smooth=True), ValueError, "width"),
    ("arc angle", lambda c: c.arc(5, 5, 3, 0, float("nan")), ValueError, "end"),
    ("paste scale", lambda c: c.paste(numpy.zeros((2, 2, 3), numpy.uint8), scale=0), ValueError,
     "scale"),
    ("font type", lambda c: c.text(0, 0, "x", font="FONT16"), TypeError, "font"),
    ("number in a CN font", lambda c: c.number(0, 0, 5, font=fonts.FONT12CN), ValueError, "ASCII"),
    ("int beyond 32 bits", lambda c: c.number(0, 0, 2**31), ValueError, "value"),
    ("decimals", lambda c: c.number(0, 0, 1.5, decimals=0), ValueError, "decimals"),
    ("time field", lambda c: c.time(0, 0, (1, 100, 0)), ValueError, "minute"),
    ("time type", lambda c: c.time(0, 0, "12:00"), TypeError, "datetime"),
    ("image too short", lambda c: c.rgb565(b"\0" * 7, 0, 0, 2, 2), ValueError, "8 bytes"),
    ("paste type", lambda c: c.paste([[1, 2]]), TypeError, "Pillow image or a numpy array"),
    ("paste shape", lambda c: c.paste(numpy.zeros((2, 2, 2), numpy.uint8)), ValueError, "(h, w, 3)"),
    ("missing BMP", lambda c: c.bmp("/nonexistent.bmp"), FileNotFoundError, "nonexistent"),
    ("folder as BMP", lambda c: c.bmp("/"), IsADirectoryError, ""),
]


@pytest.mark.parametrize("name,call,error,words", BAD_ARGUMENTS, ids=[b[0] for b in BAD_ARGUMENTS])
def test_bad_arguments_raise_and_print_nothing(capfd, name, call, error, words):
    canvas = touchlcd.Canvas()
    before = bytes(memoryview(canvas))
    with pytest.raises(error, match=words):
        call() if call.__code__.co_argcount == 0 else call(canvas)
    assert capfd.readouterr() == ("", "")
    assert bytes(memoryview(canvas)) == before


def test_bad_bmp_files_raise_before_the_loader(tmp_path, capfd):
    short = tmp_path / "short.bmp"
    short.write_bytes(b"BM" + b"\0" * 20)
    odd = tmp_path / "odd.bmp"
    header = bytearray(54)
    header[0:2] = b"BM"
    header[18:22] = (4).to_bytes(4, "little")
    header[22:26] = (4).to_bytes(4, "little")
    header[28:30] = (2).to_bytes(2, "little")
    odd.write_bytes(bytes(header))
    cut = tmp_path / "cut.bmp"
    header[18:22] = (100).to_bytes(4, "little")
    header[22:26] = (100).to_bytes(4, "little")
    header[28:30] = (24).to_bytes(2, "little")
    header[10:14] = (54).to_bytes(4, "little")
    header[14:18] = (40).to_bytes(4, "little")
    cut.write_bytes(bytes(header) + b"\xff" * 300 * 10)   # 10 of its 100 rows
    pipe = tmp_path / "pipe.bmp"
    os.mkfifo(pipe)
    canvas = touchlcd.Canvas()
    for path, words in [(short, "shorter than 54"), (odd, "2 bits per pixel"),
                        (cut, "cut short: 90 of its 100 rows"), (pipe, "not a file")]:
        with pytest.raises(ValueError, match=words):
            canvas.bmp(path)
    assert capfd.readouterr() == ("", "")


def test_time_takes_datetime_objects():
    a, b = touchlcd.Canvas(), touchlcd.Canvas()
    a.time(0, 0, datetime.time(12, 34, 56))
    b.time(0, 0, (12, 34, 56))
    assert bytes(memoryview(a)) == bytes(memoryview(b))
