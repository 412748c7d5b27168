"""Unicode text, fonts from files, pictures, animations, smooth shapes and transformed pastes:
the package's pixels against the C library's for the same calls."""

import io

import numpy
import pytest
from PIL import Image

import touchlcd
from touchlcd import fonts

SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
MIRRORS = {None: 0, "horizontal": 1, "vertical": 2, "both": 3}
ALIGNS = {"left": 0, "center": 1, "right": 2}
FITS = {"none": 0, "contain": 1, "cover": 2}
DITHERS = {"none": 0, "ordered": 1, "diffusion": 2}


def hexed(text):
    return text.encode("utf-8").hex()


def same_as_library(reference, canvas, lines, background=0x1234):
    """Asserts the canvas equals the library's drawing of `lines` on a like canvas."""
    width, height = canvas.size
    expected = reference(f"canvas {width} {height} {canvas.rotate} {MIRRORS[canvas.mirror]} "
                         f"{background}", lines, (height, width))
    drawn = numpy.asarray(canvas)
    assert numpy.array_equal(drawn, expected), \
        f"first difference at {numpy.argwhere(drawn != expected)[0]}"


@pytest.fixture
def pictures(tmp_path):
    """A PNG with alpha, a JPEG photograph-like gradient and a three-frame GIF."""
    y, x = numpy.mgrid[0:90, 0:120]
    rgba = numpy.stack([x * 2, y * 2, (x + y), 255 - (x * 2) % 256], axis=-1).astype(numpy.uint8)
    png = tmp_path / "alpha.png"
    Image.fromarray(rgba, "RGBA").save(png)
    jpeg = tmp_path / "photo.jpg"
    Image.fromarray(rgba[..., :3].repeat(8, 0).repeat(8, 1), "RGB").save(jpeg, quality=90)
    gif = tmp_path / "three.gif"
    colours = ((255, 0, 0), (0, 255, 0), (0, 0, 255))
    frames = [Image.new("RGB", (30, 20), colour) for colour in colours]
    frames[1].paste((255, 255, 0), (5, 5, 15, 12))
    frames[0].save(gif, save_all=True, append_images=frames[1:], duration=[100, 250, 40], loop=0)
    return {"png": png, "jpeg": jpeg, "gif": gif, "rgba": rgba}


def test_unicode_text_matches_the_library(reference):
    chain = fonts.SANS16.with_fallback(fonts.GB2312_16_4BPP)
    serif = fonts.Font.from_file(SERIF, 14, chars="Température ✓ 23.5°C")
    cases = [  # (font, its name for the library, text, background, box or None, align)
        (fonts.SANS12, "FontSans12", "23.5 °C ✓ ↑ ±", None, None, "left"),
        (fonts.SANS24, "FontSans24", "Grüße €", 0xF800, None, "left"),
        (fonts.GB2312_16, "FontGB2312_16", "你好, world", 0x07E0, None, "left"),
        (chain, "chain", "温度 23.5 °C", None, None, "left"),
        (chain, "chain", "a line that wraps, 然后中文也换行了", None, (4, 30, 90, 70), "center"),
        (fonts.SANS16, "FontSans16", "right aligned\nsecond line", 0x001F, (0, 100, 100, 40),
         "right"),
        (serif, "serif", "Température: 23.5°C ✓ ☃", None, None, "left"),
    ]
    for rotate, mirror in ((0, None), (90, "horizontal"), (270, "both")):
        canvas = touchlcd.Canvas(120, 180, rotate=rotate, mirror=mirror, background=0x1234)
        lines = [f"loadfont serif {SERIF} 0 14 4 "
                 + ",".join(f"{ord(c):x}" for c in set("Température ✓ 23.5°C")),
                 "chain chain FontSans16 FontGB2312_16_4bpp"]
        for i, (font, name, text, bg, box, align) in enumerate(cases):
            bgv = 0xFFFF if bg is None else bg
            if box is None:
                canvas.text(-3, 5 + 22 * i, text, font=font, color=0x0010, background=bg)
                lines.append(f"utext {name} -3 {5 + 22 * i} {bgv} 16 {hexed(text)}")
            else:
                canvas.text_box(*box, text, font=font, color=0x0010, background=bg, align=align)
                lines.append(f"utextbox {name} {' '.join(map(str, box))} {bgv} 16 {ALIGNS[align]} "
                             f"{hexed(text)}")
        same_as_library(reference, canvas, lines)


def test_text_box_gives_back_what_did_not_fit_and_measures_like_the_library():
    canvas = touchlcd.Canvas(100, 100)
    rest = canvas.text_box(0, 0, 100, 36, "one two three four five six seven eight",
                           font=fonts.SANS16)
    assert rest and "one two three four five six seven eight".endswith(rest)
    assert canvas.text_box(0, 0, 100, 100, "fits", font=fonts.SANS16) == ""
    width = canvas.text_width("23.5 °C", fonts.SANS16)
    assert width == canvas.text(0, 50, "23.5 °C", font=fonts.SANS16) > 0


def test_a_font_from_file_is_the_generated_font():
    # FontSans16 is generated from DejaVu Sans at 16 pixels, 4 bits, Latin-1 and status symbols.
    loaded = fonts.Font.from_file(SANS, 16, chars=fonts.SANS16.characters)
    assert (loaded.line_height, loaded.ascent, loaded.bpp) == (fonts.SANS16.line_height,
                                                               fonts.SANS16.ascent, 4)
    assert loaded.characters == fonts.SANS16.characters
    assert loaded._native.table_bytes == fonts.SANS16._native.table_bytes
    text = "".join(sorted(fonts.SANS16.characters))
    generated, run_time = touchlcd.Canvas(320, 400), touchlcd.Canvas(320, 400)
    for canvas, font in ((generated, fonts.SANS16), (run_time, loaded)):
        rest = canvas.text_box(0, 0, 320, 400, text, font=font)
        assert rest == ""
    assert numpy.array_equal(numpy.asarray(generated), numpy.asarray(run_time))
    # Asked again with the same arguments: the same font, not rendered twice.
    assert fonts.Font.from_file(SANS, 16, chars=fonts.SANS16.characters) is loaded


@pytest.mark.parametrize("call,error,words", [
    (lambda: fonts.Font.from_file("/nonexistent.ttf", 16), FileNotFoundError, "nonexistent"),
    (lambda: fonts.Font.from_file("/etc/hostname", 16), ValueError, "not a font file"),
    (lambda: fonts.Font.from_file(SANS, 16, face=3), ValueError, "no face 3"),
    (lambda: fonts.Font.from_file(SANS, 16, chars="\u4e00"), ValueError, "none of the code"),
    (lambda: fonts.Font.from_file(SANS, 0), ValueError, "size 0"),
    (lambda: fonts.Font.from_file(SANS, 16, bpp=3), ValueError, "bpp"),
    (lambda: fonts.Font.from_file(SANS, 16, chars=[-1]), ValueError, "code point"),
])
def test_font_file_errors_say_why(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_bitmap_fonts_draw_any_text_and_take_fallbacks():
    plain, unicode = touchlcd.Canvas(200, 40), touchlcd.Canvas(200, 40)
    plain.text(0, 0, "AB", font=fonts.FONT16)
    unicode.text(0, 0, "AB°é", font=fonts.FONT16)    # the library's boxes for the two it lacks
    width = 2 * 11
    assert numpy.array_equal(numpy.asarray(plain)[:, :width], numpy.asarray(unicode)[:, :width])
    assert (numpy.asarray(unicode)[:, width:] != touchlcd.WHITE).any()
    with_degrees = touchlcd.Canvas(200, 40)
    end = with_degrees.text(0, 0, "AB°", font=fonts.FONT16.with_fallback(fonts.SANS16))
    assert end == width + fonts.SANS16.advance("°")
    assert numpy.array_equal(numpy.asarray(plain)[:, :width],
                             numpy.asarray(with_degrees)[:, :width])
    assert {f.name for f in fonts.ALL} >= {"FONT8", "FONT24CN", "FontSans16", "FontGB2312_16_4bpp"}


def test_pictures_match_the_library(reference, pictures):
    canvas = touchlcd.Canvas(100, 140, rotate=90, background=0x1234)
    lines = []
    draws = [  # (source for Python, path for the library, x, y, w, h, fit, dither)
        (pictures["png"], pictures["png"], -10, 0, 0, 0, "none", "none"),
        (pictures["jpeg"], pictures["jpeg"], 0, 10, 60, 50, "contain", "ordered"),
        (pictures["jpeg"].read_bytes(), pictures["jpeg"], 70, 0, 70, 40, "cover", "diffusion"),
        (Image.open(pictures["png"]), pictures["png"], 60, 50, 80, 50, "contain", "diffusion"),
        (pictures["rgba"], pictures["png"], 10, 70, 40, 30, "cover", "none"),
    ]
    for source, path, x, y, w, h, fit, dither in draws:
        canvas.image(source, x, y, w, h, fit=fit, dither=dither)
        lines.append(f"image {path} {x} {y} {w} {h} {FITS[fit]} {DITHERS[dither]}")
    same_as_library(reference, canvas, lines)


def test_picture_errors_raise_the_library_reason_and_draw_nothing(capfd, tmp_path, pictures):
    cut = tmp_path / "cut.png"
    cut.write_bytes(pictures["png"].read_bytes()[:200])
    canvas = touchlcd.Canvas(50, 50)
    before = bytes(memoryview(canvas))
    for source, words in ((b"not a picture", "not a PNG, JPEG, GIF or BMP"), (cut, "cut.png: "),
                          (tmp_path / "missing.png", "missing")):
        with pytest.raises((touchlcd.ImageError, FileNotFoundError), match=words):
            canvas.image(source)
    with pytest.raises(ValueError, match="fit"):
        canvas.image(pictures["png"], fit="stretch")
    assert bytes(memoryview(canvas)) == before
    assert capfd.readouterr() == ("", "")


def test_an_animation_plays_its_frames_with_their_delays(reference, pictures):
    animation = touchlcd.Animation(pictures["gif"])
    assert (animation.width, animation.height, animation.loop_count) == (30, 20, 0)
    delays = [next(animation) for _ in range(4)]
    assert delays == [0.1, 0.25, 0.04, 0.1]            # loop 0 plays again from the start
    next(animation)                                    # frame 2: green with a yellow block
    canvas = touchlcd.Canvas(80, 60, background=0x1234)
    animation.draw(canvas, 5, 5, 60, 40, fit="contain")
    same_as_library(reference, canvas, [f"gif {pictures['gif']} 5 5 5 60 40 1 0"])
    with pytest.raises(touchlcd.ImageError, match="not a GIF|GIF"):
        touchlcd.Animation(b"GIF89a")


def test_smooth_shapes_match_the_library(reference):
    canvas = touchlcd.Canvas(120, 100, rotate=180, mirror="vertical", background=0x1234)
    canvas.line(-5, 3.5, 90.25, 70, color=0xF800, width=3.5, smooth=True)
    canvas.line(10, 90, 110, 10, color=0x07E0, width=6, smooth=True, alpha=96)
    canvas.circle(60, 50, 30.5, color=0x001F, width=4, smooth=True)
    canvas.circle(20, 20, 12.25, color=0xFFE0, fill=True, smooth=True, alpha=200)
    canvas.arc(60, 50, 40, 135, 405, width=8, color=0xF81F)
    canvas.arc(60, 50, 20, -30, 30, width=5, color=0x07FF, cap="flat", alpha=128)
    canvas.rectangle(5, 60, 70, 95, color=0x8430, fill=True, smooth=True, radius=9, alpha=170)
    canvas.rectangle(70, 5, 115, 45, color=0x0000, width=2.5, smooth=True, radius=30)
    canvas.rectangle(0, 0, 40, 30, color=0xF800, fill=True, alpha=60)
    same_as_library(reference, canvas, [
        "smooth line 63488 255 1 -5 3.5 90.25 70 3.5",
        "smooth line 2016 96 1 10 90 110 10 6",
        "smooth circle 31 255 1 60 50 30.5 4",
        "smooth disc 65504 200 1 20 20 12.25",
        "smooth arc 63519 255 1 60 50 40 8 135 405",
        "smooth arc 2047 128 0 60 50 20 5 -30 30",
        "smooth filled_round_rect 33840 170 1 5 60 70 95 9",
        "smooth round_rect 0 255 1 70 5 115 45 30 2.5",
        "fillalpha 0 0 40 30 63488 60",
    ])


def test_scaled_and_turned_pastes_match_the_library(reference, tmp_path, pictures):
    rgb = pictures["rgba"][:40, :50, :3]
    r, g, b = (rgb[..., i].astype(numpy.uint16) for i in range(3))
    values = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    raw = tmp_path / "raw565"
    raw.write_bytes(values.astype("<u2").tobytes())
    canvas = touchlcd.Canvas(150, 120, rotate=270, background=0x1234)
    canvas.paste(rgb, 10, 5, scale=1.7)
    canvas.paste(Image.fromarray(rgb), 40, 60, angle=33, filter="nearest")
    canvas.paste(rgb, -20, 70, angle=90, scale=0.6)
    same_as_library(reference, canvas, [
        f"rotated {raw} 50 40 25 20 {10 + 50 * 1.7 / 2!r} {5 + 40 * 1.7 / 2!r} 0 1.7 1 -1",
        f"rotated {raw} 50 40 25 20 65.0 80.0 33 1 0 -1",
        f"rotated {raw} 50 40 25 20 {-20 + 50 * 0.6 / 2!r} {70 + 40 * 0.6 / 2!r} 90 0.6 1 -1",
    ])


def test_a_turned_paste_leaves_transparent_pixels_out():
    rgba = numpy.zeros((20, 20, 4), numpy.uint8)
    rgba[5:15, 5:15] = (255, 0, 0, 255)
    canvas = touchlcd.Canvas(40, 40, background=touchlcd.BLUE)
    canvas.paste(rgba, 10, 10, angle=45)
    view = numpy.asarray(canvas)
    assert view[20, 20] == touchlcd.RED
    assert view[10, 10] == view[29, 29] == touchlcd.BLUE


def test_pictures_in_memory_are_the_files(pictures):
    from_path, from_bytes, from_pillow = (touchlcd.Canvas(60, 60) for _ in range(3))
    from_path.image(pictures["png"], fit="cover")
    from_bytes.image(pictures["png"].read_bytes(), fit="cover")
    buffer = io.BytesIO(pictures["png"].read_bytes())
    from_pillow.image(Image.open(buffer), fit="cover")
    for other in (from_bytes, from_pillow):
        assert bytes(memoryview(other)) == bytes(memoryview(from_path))
