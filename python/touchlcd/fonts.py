"""The library's bitmap fonts.

FONT8 to FONT24, FONT48 and FONT50 hold printable ASCII (FONT48 and FONT50 also code 127);
FONT12CN and FONT24CN hold a few GB2312 characters and ASCII.
"""

from . import _touchlcd


class Font:
    """One of the built-in fonts; compare by identity, use as ``font=`` of the text methods."""

    __slots__ = ("name", "width", "height", "ascii_width", "kind", "_characters",
                 "_last_code")

    def __init__(self, native):
        self.name = native.name
        self.width = native.width
        self.height = native.height
        self.ascii_width = native.ascii_width
        self.kind = native.kind
        self._last_code = native.last_code
        if self.kind == "gb2312":
            self._characters = frozenset(
                code.decode("gb2312") for code in native.codes)
        else:
            self._characters = frozenset(
                chr(code) for code in range(32, self._last_code + 1))

    @property
    def characters(self):
        """The characters this font draws."""
        return self._characters

    def __repr__(self):
        return f"<touchlcd.fonts.{self.name} {self.width} x {self.height}>"


_all = {native.name: Font(native) for native in _touchlcd._fonts}
FONT8 = _all["FONT8"]
FONT12 = _all["FONT12"]
FONT16 = _all["FONT16"]
FONT20 = _all["FONT20"]
FONT24 = _all["FONT24"]
FONT48 = _all["FONT48"]
FONT50 = _all["FONT50"]
FONT12CN = _all["FONT12CN"]
FONT24CN = _all["FONT24CN"]
ALL = tuple(_all.values())
