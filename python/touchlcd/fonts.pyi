from collections.abc import Iterable
from os import PathLike
from typing import Literal

_Chars = str | Iterable[int | str | range] | None

class Font:
    name: str
    kind: Literal["ascii", "gb2312", "unicode"]
    @property
    def height(self) -> int: ...
    @property
    def line_height(self) -> int: ...
    @property
    def ascent(self) -> int: ...
    @property
    def bpp(self) -> int: ...
    @property
    def fallback(self) -> Font | None: ...
    @property
    def characters(self) -> frozenset[str]: ...
    def advance(self, character: str) -> int | None: ...
    def with_fallback(self, other: Font) -> Font: ...
    @classmethod
    def from_file(cls, path: str | PathLike[str], size: int, chars: _Chars = None, bpp: int = 4,
                  face: int = 0) -> Font: ...

FONT8: Font
FONT12: Font
FONT16: Font
FONT20: Font
FONT24: Font
FONT48: Font
FONT50: Font
FONT12CN: Font
FONT24CN: Font
SANS12: Font
SANS16: Font
SANS24: Font
GB2312_16: Font
GB2312_16_4BPP: Font
ALL: tuple[Font, ...]
