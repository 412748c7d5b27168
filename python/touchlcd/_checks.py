"""Argument checks shared by the package's calls: errors a caller sees before anything is drawn."""

import math


def integer(value, what, low, high):
    """`value` if it is an int (not a bool) within low..high; TypeError or ValueError if not."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} must be an int, not {type(value).__name__}")
    if not low <= value <= high:
        raise ValueError(f"{what} {value} is outside {low}..{high}")
    return value


def number(value, what, low=-math.inf, high=math.inf):
    """`value` as a float if it is a finite int or float within low..high."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{what} must be a number, not {type(value).__name__}")
    if not (math.isfinite(value) and low <= value <= high):
        raise ValueError(f"{what} {value!r} is outside {low:g}..{high:g}")
    return float(value)


def box(x, y, width, height):
    """A box's corner (which may lie off the canvas) and its size, each within 16 bits."""
    side = 0xFFFF
    return (integer(x, "x", -side, side), integer(y, "y", -side, side),
            integer(width, "width", 0, side), integer(height, "height", 0, side))
