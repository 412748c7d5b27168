"""Canvas: an off-screen RGB565 picture that owns its cells."""

import datetime
import os
import stat
import struct

from . import _touchlcd
from ._checks import box
from ._checks import integer as _integer
from ._colors import BLACK, WHITE, color_value
from ._pictures import PictureMethods, eight_bit
from ._shapes import ShapeMethods, alpha_value
from .fonts import FONT16, FONT24, Font

_MIRRORS = {None: 0, "none": 0, "horizontal": 1, "vertical": 2, "both": 3}
_ROTATIONS = (0, 90, 180, 270)
_MAX_CELLS = 1 << 24          # 32 MiB of cells: far beyond any panel, well short of a mistake
_MAX_SIDE = 0xFFFF
_LARGEST_RADIUS = 8345        # larger radii would overflow the circle's decision value
_LARGEST_POINT_SIZE = 8
_BMP_BIT_COUNTS = (1, 4, 8, 16, 24, 32)
_BMP_HEADER_BYTES = 54
_TRANSPARENT = 0xFFFF         # as a text background: only the ink is drawn


def _background(background):
    return _TRANSPARENT if background is None else color_value(background, "background")


def _font(font, kind=None):
    if not isinstance(font, Font):
        raise TypeError("font must be a touchlcd.fonts.Font (FONT16, SANS16, "
                        "Font.from_file(...)), "
                        f"not {type(font).__name__}")
    if kind is not None and (font.kind != kind or font._bitmap is None):
        raise ValueError(f"{font.name} cannot draw numbers: use an ASCII font (FONT8 ... FONT50)")
    return font


def _text(text):
    if not isinstance(text, str):
        raise TypeError(f"text must be a str, not {type(text).__name__}")
    # surrogatepass: a lone surrogate becomes bytes the decoder shows as U+FFFD, as any invalid
    # sequence; NUL would end the string early, so it goes the same way as the other controls.
    return text.replace("\0", "\x01").encode("utf-8", "surrogatepass")


_ALIGNS = ("left", "center", "right")


class Canvas(PictureMethods, ShapeMethods, _touchlcd._Canvas):
    """An RGB565 picture of width x height pixels as the panel shows it.

    Drawing takes logical coordinates, which the rotation (0, 90, 180, 270 degrees) and then the
    mirroring (None, "horizontal", "vertical", "both") map onto the picture.
    ``numpy.asarray(canvas)`` is a (height, width) view of the plain RGB565 values, sharing the
    canvas's memory.
    """

    def __init__(self, width=172, height=320, rotate=0, mirror=None, background=WHITE):
        _integer(width, "width", 1, _MAX_SIDE)
        _integer(height, "height", 1, _MAX_SIDE)
        if width * height > _MAX_CELLS:
            raise ValueError(f"a {width} x {height} canvas is above the {_MAX_CELLS} pixels "
                             "allowed")
        if rotate not in _ROTATIONS:
            raise ValueError(f"rotate must be 0, 90, 180 or 270, not {rotate!r}")
        if mirror not in _MIRRORS:
            raise ValueError('mirror must be None, "horizontal", "vertical" or "both", '
                             f"not {mirror!r}")
        super().__init__(width, height, rotate, _MIRRORS[mirror],
                         color_value(background, "background"))

    @property
    def width(self):
        """Logical width: the width the drawing calls see, after rotation."""
        return self._buffer_width if self._rotate in (0, 180) else self._buffer_height

    @property
    def height(self):
        """Logical height, after rotation."""
        return self._buffer_height if self._rotate in (0, 180) else self._buffer_width

    @property
    def size(self):
        """(width, height) of the picture as the panel shows it, whatever the rotation."""
        return (self._buffer_width, self._buffer_height)

    @property
    def rotate(self):
        """The rotation, 0, 90, 180 or 270 degrees."""
        return self._rotate

    @property
    def mirror(self):
        """The mirroring: None, "horizontal", "vertical" or "both"."""
        return {0: None, 1: "horizontal", 2: "vertical", 3: "both"}[self._mirror]

    def __repr__(self):
        return (f"<touchlcd.Canvas {self._buffer_width} x {self._buffer_height} "
                f"rotate={self._rotate} mirror={self.mirror!r}>")

    # ---- checks shared by the drawing calls ------------------------------------------------

    def _point(self, x, y, what="point"):
        """A start point that the library takes (it accepts the far edge itself too)."""
        _integer(x, f"{what} x", 0, self.width)
        _integer(y, f"{what} y", 0, self.height)

    def _width(self, width):
        return _integer(width, "width", 1, _LARGEST_POINT_SIZE)

    # ---- drawing ------------------------------------------------------------------------------

    def clear(self, color=WHITE):
        """Fills the whole canvas with one colour."""
        self._clear(color_value(color))

    def pixel(self, x, y, color=BLACK):
        """Sets one pixel; a point outside the canvas is dropped, as the library does."""
        _integer(x, "x", 0, _MAX_SIDE)
        _integer(y, "y", 0, _MAX_SIDE)
        self._pixel(x, y, color_value(color))

    def get_pixel(self, x, y):
        """The RGB565 colour at a logical point."""
        _integer(x, "x", 0, self.width - 1)
        _integer(y, "y", 0, self.height - 1)
        return self._get_pixel(x, y)

    def point(self, x, y, color=BLACK, size=1):
        """A size x size dot centred on the point."""
        self._point(x, y)
        self._dot(x, y, color_value(color), self._width(size))

    def line(self, x0, y0, x1, y1, color=BLACK, width=1, style="solid", smooth=False, alpha=255):
        """A line between two points, "solid" or "dotted", width 1 to 8.

        smooth=True draws it antialiased, with round ends, any width and fractional points
        (integers are pixel centres; the line may start off the canvas), at opacity `alpha`
        (0 to 255).
        """
        if smooth:
            self._smooth_line(x0, y0, x1, y1, color, width, alpha)
            return
        self._point(x0, y0, "start")
        self._point(x1, y1, "end")
        if style not in ("solid", "dotted"):
            raise ValueError(f'style must be "solid" or "dotted", not {style!r}')
        self._opaque(alpha)
        self._line(x0, y0, x1, y1, color_value(color), self._width(width), style == "dotted")

    def rectangle(self, x0, y0, x1, y1, color=BLACK, width=1, fill=False, smooth=False, radius=0,
                  alpha=255):
        """The outline between two corners, or filled (rows y0 up to, not including, y1).

        smooth=True draws the rectangle that covers the pixels from (x0, y0) to (x1, y1), both
        included, antialiased, with corners rounded to `radius`, an outline `width` wide inside
        its edge or filled, at opacity `alpha`. A filled rectangle that is not smooth may have
        an alpha too.
        """
        if smooth:
            self._smooth_rectangle(x0, y0, x1, y1, color, width, fill, radius, alpha)
            return
        self._point(x0, y0, "corner")
        self._point(x1, y1, "corner")
        if alpha_value(alpha) != 255:
            if not fill:
                raise ValueError("alpha below 255 takes a filled or a smooth rectangle")
            self._fill_alpha(x0, y0, x1, y1, color_value(color), alpha)
            return
        self._rectangle(x0, y0, x1, y1, color_value(color), self._width(width), bool(fill))

    def circle(self, x, y, radius, color=BLACK, width=1, fill=False, smooth=False, alpha=255):
        """A circle about (x, y); parts beyond the canvas are cut off.

        smooth=True draws it antialiased: a ring `width` wide centred on the radius, or a disc,
        with fractional centre and radius, at opacity `alpha`.
        """
        if smooth:
            self._smooth_circle(x, y, radius, color, width, fill, alpha)
            return
        _integer(x, "centre x", 0, self.width)
        _integer(y, "centre y", 0, self.height - 1)
        _integer(radius, "radius", 0, _LARGEST_RADIUS)
        self._opaque(alpha)
        self._circle(x, y, radius, color_value(color), self._width(width), bool(fill))

    @staticmethod
    def _opaque(alpha):
        if alpha_value(alpha) != 255:
            raise ValueError("alpha below 255 takes smooth=True")

    def text(self, x, y, text, font=FONT16, color=BLACK, background=None):
        """Draws text on one line from (x, y), the line's top-left corner; returns the x after it.

        Any font and any str: a character the font lacks comes from its fallback chain, or shows
        as a hollow box; control characters take no room. With a bitmap font holding every
        character, the library's bitmap text call draws it (it wraps at the canvas's right edge
        and starts again at the top past its bottom); everything else is clipped to the canvas.
        background None (or WHITE) draws the ink only, antialiased over what the canvas holds;
        a colour fills each character's cell first.
        """
        font = _font(font)
        encoded = _text(text)
        bg, ink = _background(background), color_value(color)
        if font._bitmap is not None and font.characters.issuperset(text):
            self._point(x, y, "text")
            self._text(x, y, text.encode("gb2312" if font.kind == "gb2312" else "ascii"),
                       font._bitmap, bg, ink)
            return x + _touchlcd._text_width(encoded, font._native)
        _integer(x, "x", -_MAX_SIDE, _MAX_SIDE)
        _integer(y, "y", -_MAX_SIDE, _MAX_SIDE)
        return self._utext(x, y, encoded, font._native, bg, ink)

    def text_box(self, x, y, width, height, text, font=FONT16, color=BLACK, background=None,
                 align="left"):
        """Draws text into a width x height box, broken into lines; returns what did not fit.

        Lines break at spaces, around CJK characters, at "\\n", and inside a word only when it
        alone is wider than the box; each is aligned "left", "center" or "right". Only whole
        lines are drawn and nothing outside the box; an opaque background fills the whole box.
        The rest of the text ("" when all of it fitted) can go into the next box.
        """
        font = _font(font)
        encoded = _text(text)
        box(x, y, width, height)
        if align not in _ALIGNS:
            raise ValueError(f'align must be "left", "center" or "right", not {align!r}')
        used = self._utext_box(x, y, width, height, encoded, font._native,
                               _background(background), color_value(color), align)
        return encoded[used:].decode("utf-8", "surrogatepass").replace("\x01", "\0")

    def text_width(self, text, font=FONT16):
        """The width in pixels text takes on one line (the sum of its characters' advances)."""
        return _touchlcd._text_width(_text(text), _font(font)._native)

    def number(self, x, y, value, font=FONT16, color=BLACK, background=None, decimals=None):
        """An integer, or a float with `decimals` decimals (cut, not rounded; default 2)."""
        font = _font(font, "ascii")
        self._point(x, y, "number")
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise TypeError(f"value must be an int or a float, not {type(value).__name__}")
        bg, ink = _background(background), color_value(color)
        if isinstance(value, int) and decimals is None:
            _integer(value, "value", -(1 << 31), (1 << 31) - 1)
            self._number(x, y, value, font._bitmap, bg, ink)
            return
        places = 2 if decimals is None else _integer(decimals, "decimals", 1, 15)
        self._float(x, y, float(value), places, font._bitmap, bg, ink)

    def time(self, x, y, value, font=FONT24, color=BLACK, background=None):
        """A clock time HH:MM:SS from a datetime.time, a datetime or an (h, m, s) tuple."""
        font = _font(font, "ascii")
        self._point(x, y, "time")
        if isinstance(value, (datetime.time, datetime.datetime)):
            fields = (value.hour, value.minute, value.second)
        elif isinstance(value, tuple) and len(value) == 3:
            fields = value
        else:
            raise TypeError("value must be a datetime.time, a datetime or an (h, m, s) tuple")
        for name, field in zip(("hour", "minute", "second"), fields):
            _integer(field, name, 0, 99)
        self._time(x, y, *fields, font._bitmap, _background(background), color_value(color))

    def rgb565(self, data, x, y, width, height):
        """Copies RGB565 image data (two bytes a pixel, low byte first, rows without gaps)."""
        view = memoryview(data).cast("B")
        _integer(width, "width", 0, _MAX_SIDE)
        _integer(height, "height", 0, _MAX_SIDE)
        _integer(x, "x", 0, _MAX_SIDE)
        _integer(y, "y", 0, _MAX_SIDE)
        if len(view) < 2 * width * height:
            raise ValueError(f"a {width} x {height} image needs {2 * width * height} bytes, "
                             f"got {len(view)}")
        self._image(view, x, y, width, height)

    def bmp(self, path):
        """Paints an uncompressed BMP file (1, 4, 8, 16, 24 or 32 bits) from the top left."""
        path = os.fspath(path)
        # A FIFO would hold both this read and the loader's until something writes to it.
        if not stat.S_ISREG(os.stat(path).st_mode) and not os.path.isdir(path):
            raise ValueError(f"{path}: not a file (a pipe or a device)")
        with open(path, "rb") as f:          # FileNotFoundError, IsADirectoryError, ...
            header = f.read(_BMP_HEADER_BYTES)
        if len(header) < _BMP_HEADER_BYTES:
            raise ValueError(f"{path}: not a BMP file (shorter than {_BMP_HEADER_BYTES} bytes)")
        width, height, _, bits = struct.unpack_from("<iiHH", header, 18)
        if bits not in _BMP_BIT_COUNTS:
            raise ValueError(f"{path}: {bits} bits per pixel; the loader takes 1, 4, 8, 16, 24 "
                             "or 32")
        if not 0 <= width <= _MAX_SIDE or abs(height) > _MAX_SIDE:
            raise ValueError(f"{path}: {width} x {abs(height)} pixels is above 65535 x 65535")
        # The loader's lines are of no use to a caller: a file cut short is an error here, with
        # what it drew left on the canvas.
        cut_rows = self._bmp(path)
        if cut_rows:
            raise ValueError(f"{path}: the file is cut short: {cut_rows} of its {abs(height)} rows "
                             "could not be read whole")

    def paste(self, image, x=0, y=0, scale=1.0, angle=0.0, filter="bilinear"):
        """Draws a picture with its top-left corner at logical (x, y), clipped to the canvas.

        Takes a Pillow image, an (h, w, 3) or (h, w, 4) uint8 array of red, green, blue (and
        alpha), or an (h, w) uint16 array of RGB565 values. Alpha is blended over the canvas.

        With a `scale` (above 0) or an `angle` (degrees, clockwise on the screen) the picture is
        scaled from its top-left corner at (x, y) and turned about its centre, each canvas
        pixel taking the "bilinear" mix or the "nearest" pixel of the picture; alpha then is a
        mask (pixels of alpha below 128 are left out). Quarter turns at scale 1 copy the
        pixels exactly.
        """
        _integer(x, "x", -_MAX_SIDE, _MAX_SIDE)
        _integer(y, "y", -_MAX_SIDE, _MAX_SIDE)
        if scale != 1.0 or angle != 0.0:
            if not hasattr(image, "mode") and getattr(image, "ndim", 3) == 2:
                raise ValueError("a scaled or turned picture takes RGB or RGBA pixels, "
                                 "not an RGB565 array")
            self._transformed(image, x, y, scale, angle, filter)
            return
        data, kind, width, height, stride = _pixels_of(image)
        self._paste(data, kind, stride, width, height, x, y)

    def to_image(self):
        """The canvas as the panel shows it, as a Pillow RGB image."""
        from PIL import Image
        return Image.frombytes("RGB", self.size, self._rgb888())


def _pixels_of(image):
    """(buffer, kind, width, height, row stride in bytes) of a Pillow image or numpy array."""
    try:
        from PIL import Image
    except ImportError:
        Image = None
    if Image is not None and isinstance(image, Image.Image):
        image = eight_bit(image)
        has_alpha = image.mode in ("RGBA", "LA", "PA", "RGBa") or "transparency" in image.info
        mode = "RGBA" if has_alpha else "RGB"
        if image.mode != mode:
            image = image.convert(mode)
        width, height = image.size
        return image.tobytes(), "rgba8" if has_alpha else "rgb8", width, height, width * len(mode)
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None and isinstance(image, numpy.ndarray):
        return _array_pixels(numpy, image)
    raise TypeError("image must be a Pillow image or a numpy array, "
                    f"not {type(image).__name__}")


def _array_pixels(numpy, array):
    if array.dtype == numpy.uint8 and array.ndim == 3 and array.shape[2] in (3, 4):
        kind = "rgb8" if array.shape[2] == 3 else "rgba8"
    elif array.dtype.kind == "u" and array.dtype.itemsize == 2 and array.ndim == 2:
        # Either byte order: a canvas's own view is big-endian.
        kind = "rgb565"
        array = array.astype(numpy.dtype("=u2"), copy=False)
    else:
        raise ValueError("an array must be (h, w, 3) or (h, w, 4) uint8, or (h, w) uint16; "
                         f"got {array.shape} {array.dtype}")
    array = numpy.ascontiguousarray(array)
    height, width = array.shape[:2]
    return array, kind, width, height, array.strides[0]
