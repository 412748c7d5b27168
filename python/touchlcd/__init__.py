"""The touch LCD module from Python: canvas, display and touch.

    import touchlcd
    canvas = touchlcd.Canvas()
    canvas.text(10, 10, "Hello", font=touchlcd.fonts.FONT24, color=touchlcd.BLUE)
    with touchlcd.Display() as display:
        display.show(canvas)

On a Raspberry Pi the package drives the module through wiringPi; built anywhere else it drives
the simulated module, set up by the LCD_SIM_* environment variables.
"""

from . import fonts
from ._canvas import Canvas
from ._colors import (BLACK, BLUE, CYAN, GRAY, GREEN, MAGENTA, RED, WHITE, YELLOW,
                      rgb565)
from ._pictures import Animation, ImageError
from ._device import PANEL_HEIGHT, PANEL_WIDTH, DeviceError, Display, Event, Touch
from ._touchlcd import _board as BOARD

__all__ = [
    "Animation", "BLACK", "BLUE", "BOARD", "CYAN", "Canvas", "DeviceError", "Display", "Event",
    "GRAY", "GREEN", "ImageError", "MAGENTA", "PANEL_HEIGHT", "PANEL_WIDTH", "RED", "Touch",
    "WHITE", "YELLOW",
    "fonts", "rgb565",
]
