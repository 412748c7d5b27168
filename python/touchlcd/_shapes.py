"""Antialiased shapes on a canvas: lines, rings, discs, arcs and rounded rectangles, with alpha."""

from ._checks import integer, number
from ._colors import BLACK, color_value

_CAPS = {"round": True, "flat": False}
_LIMIT = 1e6          # coordinates and sizes beyond any canvas, short of overflowing a pixel walk


def _number(value, what, low=-_LIMIT, high=_LIMIT):
    return number(value, what, low, high)


def alpha_value(alpha):
    """An opacity 0 (invisible) to 255 (opaque)."""
    return integer(alpha, "alpha", 0, 255)


def _cap(cap):
    if cap not in _CAPS:
        raise ValueError(f'cap must be "round" or "flat", not {cap!r}')
    return _CAPS[cap]


class ShapeMethods:
    """The antialiased shapes of touchlcd.Canvas (``smooth=True`` of line, circle and rectangle
    comes here too). Coordinates may be fractions: integers are pixel centres."""

    __slots__ = ()

    def _smooth_line(self, x0, y0, x1, y1, color, width, alpha, cap="round"):
        args = (_number(x0, "x0"), _number(y0, "y0"), _number(x1, "x1"), _number(y1, "y1"),
                _number(width, "width", 0))
        self._smooth("line", args, color_value(color), alpha_value(alpha), _cap(cap))

    def _smooth_circle(self, x, y, radius, color, width, fill, alpha):
        centre = (_number(x, "centre x"), _number(y, "centre y"), _number(radius, "radius", 0))
        if fill:
            self._smooth("disc", centre, color_value(color), alpha_value(alpha), True)
        else:
            self._smooth("circle", centre + (_number(width, "width", 0),), color_value(color),
                         alpha_value(alpha), True)

    def _smooth_rectangle(self, x0, y0, x1, y1, color, width, fill, radius, alpha):
        corners = (_number(x0, "x0"), _number(y0, "y0"), _number(x1, "x1"), _number(y1, "y1"),
                   _number(radius, "radius", 0))
        if fill:
            self._smooth("filled_round_rect", corners, color_value(color), alpha_value(alpha),
                         True)
        else:
            self._smooth("round_rect", corners + (_number(width, "width", 0),), color_value(color),
                         alpha_value(alpha), True)

    def arc(self, x, y, radius, start, end, width=1, color=BLACK, cap="round", alpha=255):
        """The part of a ring swept clockwise from `start` to `end` degrees, antialiased.

        0 degrees is three o'clock and 90 six o'clock (clockwise on the screen); a sweep of 360
        or more is the whole ring. The ring's edges lie width / 2 either side of the radius;
        cap "round" ends it in half circles, "flat" cuts it along the radius.
        """
        args = (_number(x, "centre x"), _number(y, "centre y"), _number(radius, "radius", 0),
                _number(width, "width", 0), _number(start, "start"), _number(end, "end"))
        self._smooth("arc", args, color_value(color), alpha_value(alpha), _cap(cap))
