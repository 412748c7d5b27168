"""Fonts for the text calls of touchlcd.Canvas.

The library's bitmap fonts: FONT8 to FONT24, FONT48 and FONT50 hold printable ASCII (FONT48 and
FONT50 also code 127); FONT12CN and FONT24CN hold a few GB2312 characters and ASCII. The Unicode
fonts, antialiased with 4 bits a pixel: SANS12, SANS16 and SANS24 (DejaVu Sans: Latin-1, arrows,
box drawing, blocks and status symbols such as degrees and check marks), and GB2312_16 (one bit)
and GB2312_16_4BPP (Noto Sans CJK SC: ASCII and all of GB2312). ALL lists them all.

Any TrueType or OpenType file becomes a font with ``Font.from_file(path, size)``, and
``font.with_fallback(other)`` draws what a font lacks from another::

    from touchlcd import fonts
    label = fonts.Font.from_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 20)
    label = label.with_fallback(fonts.GB2312_16_4BPP)
"""

import os
import threading

from . import _touchlcd
from ._checks import integer

_LATIN1 = tuple(range(0x20, 0x7F)) + tuple(range(0xA0, 0x100))
_DEPTHS = (1, 2, 4)
_LARGEST_SIZE = 255
_loaded = {}
_loaded_lock = threading.Lock()


class Font:
    """A font: use it as ``font=`` of the text calls; compare by identity.

    Fonts are made by this module (the shipped ones), by ``Font.from_file`` and by
    ``with_fallback``, never directly.
    """

    __slots__ = ("name", "kind", "_native", "_bitmap", "_characters", "_fallback")

    def __init__(self, name, kind, native, bitmap=None, fallback=None):
        self.name = name
        self.kind = kind
        self._native = native
        self._bitmap = bitmap
        self._characters = None
        self._fallback = fallback

    @property
    def height(self):
        """The distance from one line to the next, in pixels (a bitmap font's cell height)."""
        return self._native.line_height

    @property
    def line_height(self):
        """The distance from one line to the next, in pixels."""
        return self._native.line_height

    @property
    def ascent(self):
        """How far below the top of a line its baseline lies, in pixels."""
        return self._native.ascent

    @property
    def bpp(self):
        """Bits a pixel of the glyphs: 1 (no antialiasing), 2 or 4."""
        return self._native.bpp

    @property
    def fallback(self):
        """The font that draws what this one lacks, or None."""
        return self._fallback

    @property
    def characters(self):
        """The characters this font draws itself (its fallbacks not included), as a frozenset."""
        if self._characters is None:
            self._characters = frozenset(map(chr, self._native.code_points()))
        return self._characters

    def advance(self, character):
        """How far the pen moves for one character of this font, or None when it has none."""
        glyph = self._native.glyph(ord(character))
        return None if glyph is None else glyph[0]

    def with_fallback(self, other):
        """This font, drawing the characters it lacks from `other` (and then other's fallbacks).

        A chain is followed through at most 8 fonts; a character found in none of them is drawn
        as a hollow box.
        """
        if not isinstance(other, Font):
            raise TypeError("a fallback must be a touchlcd.fonts.Font, "
                            f"not {type(other).__name__}")
        return Font(f"{self.name}+{other.name}", self.kind,
                    self._native.with_fallback(other._native), fallback=other)

    @classmethod
    def from_file(cls, path, size, chars=None, bpp=4, face=0):
        """A font rendered from a TrueType or OpenType file at `size` pixels, `bpp` bits a pixel.

        `chars` says which characters to render: a str (each of its characters), an iterable of
        strs, code points and ranges of code points, or None for printable ASCII and Latin-1.
        Characters the file lacks are left out. `face` picks a face of a collection (.ttc). The
        glyphs are the font generator's, pixel for pixel, and a font asked for again with the same
        arguments is the same object. Raises FileNotFoundError, or ValueError with the reason
        the file cannot be used.
        """
        path = os.fspath(path)
        integer(size, "size", 1, _LARGEST_SIZE)
        integer(face, "face", 0, 1 << 16)
        if bpp not in _DEPTHS or isinstance(bpp, bool):
            raise ValueError(f"bpp must be 1, 2 or 4, not {bpp!r}")
        code_points = _code_points(chars)
        if not os.path.isfile(path):
            raise FileNotFoundError(f"no font file {path}")
        key = (os.path.realpath(path), os.stat(path).st_mtime_ns, size, code_points, bpp, face)
        with _loaded_lock:
            font = _loaded.get(key)
            if font is None:
                name = f"{os.path.basename(path)} {size}px"
                try:
                    native = _touchlcd._load_font(path, face, size, bpp, list(code_points), name)
                except ValueError as error:
                    raise ValueError(f"{path}: {error}") from None
                font = _loaded[key] = cls(name, "unicode", native)
        return font

    def __repr__(self):
        return f"<touchlcd.fonts.Font {self.name}, {self.line_height} px lines>"


def _code_points(chars):
    """The code points `chars` asks for, sorted, as a tuple."""
    if chars is None:
        return _LATIN1
    if isinstance(chars, str):
        found = {ord(c) for c in chars if c >= " " and c != "\x7f"}
    else:
        found = set()
        for item in chars:
            if isinstance(item, str):
                items = [ord(c) for c in item]
            else:
                items = item if isinstance(item, range) else (item,)
            for cp in items:
                if isinstance(cp, bool) or not isinstance(cp, int) or not 0 <= cp <= 0x10FFFF:
                    raise ValueError(f"chars holds {cp!r}, not a code point (0 to 0x10FFFF)")
                found.add(cp)
    if not found:
        raise ValueError("chars names no character")
    return tuple(sorted(found))


def _gb2312_code_points(native_codes):
    return [ord(code.decode("gb2312")) for code in native_codes]


def _bitmap_fonts():
    fonts = {}
    for native in _touchlcd._fonts:
        if native.kind == "gb2312":
            unicode = _touchlcd._gb2312_ufont(native.name, _gb2312_code_points(native.codes))
        else:
            unicode = _touchlcd._ascii_ufont(native.name)
        fonts[native.name] = Font(native.name, native.kind, unicode, bitmap=native.name)
    return fonts


_bitmap = _bitmap_fonts()
FONT8 = _bitmap["FONT8"]
FONT12 = _bitmap["FONT12"]
FONT16 = _bitmap["FONT16"]
FONT20 = _bitmap["FONT20"]
FONT24 = _bitmap["FONT24"]
FONT48 = _bitmap["FONT48"]
FONT50 = _bitmap["FONT50"]
FONT12CN = _bitmap["FONT12CN"]
FONT24CN = _bitmap["FONT24CN"]

# The shipped Unicode fonts, as the library's registry lists them: FontSans16 is SANS16.
_unicode = {native.name.removeprefix("Font").upper(): Font(native.name, "unicode", native)
            for native in _touchlcd._shipped_ufonts}
globals().update(_unicode)

ALL = tuple(_bitmap.values()) + tuple(_unicode.values())
