"""Colours: RGB565 integers, or (r, g, b) tuples of 8-bit channels."""

BLACK = 0x0000
WHITE = 0xFFFF
RED = 0xF800
GREEN = 0x07E0
BLUE = 0x001F
YELLOW = 0xFFE0
CYAN = 0x07FF
MAGENTA = 0xF81F
GRAY = 0x8430


def rgb565(red, green, blue):
    """The RGB565 value of 8-bit channels, each cut to its high bits."""
    return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3)


def color_value(color, what="color"):
    """An RGB565 int from an int 0..0xFFFF or an (r, g, b) tuple of ints 0..255."""
    if isinstance(color, bool):
        raise TypeError(f"{what} must be an int 0..0xFFFF or an (r, g, b) tuple, not bool")
    if isinstance(color, int):
        if not 0 <= color <= 0xFFFF:
            raise ValueError(f"{what} {color:#x} is not an RGB565 value (0..0xFFFF)")
        return color
    if isinstance(color, tuple) and len(color) == 3:
        for channel in color:
            if isinstance(channel, bool) or not isinstance(channel, int):
                raise TypeError(f"{what} channels must be ints, got {color!r}")
            if not 0 <= channel <= 255:
                raise ValueError(f"{what} channels must lie in 0..255, got {color!r}")
        return rgb565(*color)
    raise TypeError(
        f"{what} must be an int 0..0xFFFF or an (r, g, b) tuple, "
        f"not {type(color).__name__}")
