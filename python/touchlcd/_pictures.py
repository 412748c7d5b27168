"""Pictures on a canvas: PNG, JPEG, GIF and BMP files, Pillow images and arrays, fitted, dithered,
scaled and turned; GIF animations frame by frame."""

import os

from . import _touchlcd
from ._checks import box
from ._checks import number as _number

_FITS = {"none": 0, "contain": 1, "cover": 2}
_DITHERS = {"none": 0, "ordered": 1, "diffusion": 2}
_FILTERS = ("nearest", "bilinear")
_MAX_SIDE = 0xFFFF
_MAX_SCALE = 64.0
# Pillow's modes of 16-bit grey samples; "I" is how it opens 16-bit grey PNG and TIFF files.
_WIDE_GREY = ("I", "I;16", "I;16L", "I;16B", "I;16N")


class ImageError(ValueError):
    """A picture could not be drawn: the file is missing, refused, truncated or corrupt."""


def _place(x, y, width, height, fit, dither):
    box(x, y, width, height)
    if fit not in _FITS:
        raise ValueError(f'fit must be "contain", "cover" or "none", not {fit!r}')
    if dither not in _DITHERS:
        raise ValueError(f'dither must be "none", "ordered" or "diffusion", not {dither!r}')
    return x, y, width, height, _FITS[fit], _DITHERS[dither]


def eight_bit(image):
    """A Pillow image of 16-bit grey samples as 8-bit grey ("L"), others as they are.

    Each sample keeps its high byte, as the library takes a 16-bit PNG's samples: Pillow's
    convert("RGB") would clip every sample above 255 to white.
    """
    if image.mode not in _WIDE_GREY:
        return image
    return image.convert("I").point(lambda v: v / 256).convert("L")


def _rgba_of(image):
    """(buffer, width, height, stride) of 8-bit RGBA pixels from a Pillow image or numpy array."""
    try:
        from PIL import Image
    except ImportError:
        Image = None
    if Image is not None and isinstance(image, Image.Image):
        image = eight_bit(image)
        if image.mode != "RGBA":
            image = image.convert("RGBA")
        return image.tobytes(), image.size[0], image.size[1], image.size[0] * 4
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None and isinstance(image, numpy.ndarray):
        if image.dtype != numpy.uint8 or image.ndim != 3 or image.shape[2] not in (3, 4):
            raise ValueError("an array must be (h, w, 3) or (h, w, 4) uint8; "
                             f"got {image.shape} {image.dtype}")
        if image.shape[2] == 3:
            alpha = numpy.full(image.shape[:2] + (1,), 255, numpy.uint8)
            image = numpy.concatenate([image, alpha], axis=2)
        image = numpy.ascontiguousarray(image)
        return image, image.shape[1], image.shape[0], image.strides[0]
    raise TypeError("a picture must be a path, the bytes of a PNG, JPEG, GIF or BMP file, a Pillow "
                    f"image or a numpy array, not {type(image).__name__}")


class PictureMethods:
    """The picture calls of touchlcd.Canvas."""

    __slots__ = ()

    def image(self, source, x=0, y=0, width=0, height=0, fit="contain", dither="none"):
        """Draws a picture into the box of width x height at logical (x, y).

        `source` is the path of a PNG, JPEG, GIF or BMP file (a GIF's first frame), the bytes of one,
        a Pillow image or an (h, w, 3) / (h, w, 4) uint8 array. A width or height of 0 reaches
        to the canvas's edge. fit "contain" scales the picture to the largest size inside the
        box, centred; "cover" to the smallest that covers it, centred and cut; "none" draws it
        at its own size from the box's corner. dither "ordered" (4 x 4 Bayer) or "diffusion"
        (Floyd-Steinberg) hides the steps of RGB565 in gradients. Alpha is blended over the
        canvas. A JPEG reduced to half or less is decoded at the reduced size, which is what
        makes a photograph quick. Raises ImageError with the library's reason (the canvas then
        is as it was), FileNotFoundError for a missing file.
        """
        place = _place(x, y, width, height, fit, dither)
        if isinstance(source, (str, os.PathLike)):
            path = os.fspath(source)
            if not os.path.exists(path):
                raise FileNotFoundError(f"no picture file {path}")
            why = self._read_image(path, *place)
            where = f"{path}: "
        elif isinstance(source, (bytes, bytearray, memoryview)):
            why = self._read_image_data(memoryview(source).cast("B"), *place)
            where = ""
        else:
            data, w, h, stride = _rgba_of(source)
            why = self._draw_rgba(data, w, h, stride, *place)
            where = ""
        if why:
            raise ImageError(where + why)

    def _transformed(self, image, x, y, scale, angle, filter):
        """paste() at a scale or an angle: through the library's transform, alpha as a mask."""
        scale = _number(scale, "scale")
        angle = _number(angle, "angle")
        if not 0 < scale <= _MAX_SCALE:
            raise ValueError(f"scale {scale} is outside (0, {_MAX_SCALE}]")
        if filter not in _FILTERS:
            raise ValueError(f'filter must be "nearest" or "bilinear", not {filter!r}')
        data, w, h, stride = _rgba_of(image)
        if w > _MAX_SIDE or h > _MAX_SIDE:
            raise ValueError(f"a {w} x {h} picture is above 65535 x 65535")
        pixels, key = _touchlcd._keyed_rgb565(data, w, h, stride)
        self._draw_rotated(pixels, w, h, w / 2, h / 2, x + w * scale / 2, y + h * scale / 2,
                           angle, scale, filter == "bilinear", key)


class Animation:
    """A GIF played frame by frame: ``for delay in animation: animation.draw(canvas); ...``.

    Iterating composes the next frame and gives its delay in seconds (as stored; may be 0); the
    loop count of the file decides how often it plays (0: for ever, and then the iteration does
    not end by itself). Raises ImageError for a file that cannot be read, or a corrupt frame.
    """

    def __init__(self, source):
        if isinstance(source, (bytes, bytearray, memoryview)):
            opener, where = bytes(source), ""
        else:
            path = os.fspath(source)
            if not os.path.exists(path):
                raise FileNotFoundError(f"no animation file {path}")
            opener, where = path, ""
        try:
            self._gif = _touchlcd._Animation(opener)
        except ValueError as error:
            raise ImageError(where + str(error)) from None
        self._frames = 0

    @property
    def width(self):
        """Width of the animation's logical screen."""
        return self._gif.width

    @property
    def height(self):
        """Height of the animation's logical screen."""
        return self._gif.height

    @property
    def loop_count(self):
        """How often it repeats after the first play (0: for ever), or None when not said."""
        count = self._gif.loop_count
        return None if count < 0 else count

    def __iter__(self):
        return self

    def __next__(self):
        try:
            delay = self._gif.next()
        except ValueError as error:
            raise ImageError(str(error)) from None
        if delay is None:
            raise StopIteration
        self._frames += 1
        return delay / 1000

    def draw(self, canvas, x=0, y=0, width=0, height=0, fit="contain", dither="none"):
        """Draws the frame composed last into a canvas, as Canvas.image draws a picture."""
        place = _place(x, y, width, height, fit, dither)
        if self._frames == 0:
            raise ValueError("no frame yet: iterate the animation first")
        self._gif.draw(canvas, *place)
