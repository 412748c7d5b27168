"""Display and Touch: the module's panel and touch controller."""

import atexit
import collections
import threading
import time

from . import _touchlcd
from ._canvas import Canvas

PANEL_WIDTH = _touchlcd._panel_width
PANEL_HEIGHT = _touchlcd._panel_height
_BACKLIGHT_RANGE = 1024          # the board library's default PWM range
_BACKLIGHT_AT_START = 512 / _BACKLIGHT_RANGE
_POLL_MS = 10


class DeviceError(RuntimeError):
    """The module could not be set up or used."""


class _Module:
    """The board and both controllers, set up once for every Display and Touch that uses them."""

    def __init__(self):
        self._users = 0
        self._lock = threading.Lock()
        # The one panel's: every Display's show, present and backlight take it.
        self.panel_lock = threading.RLock()

    def acquire(self):
        with self._lock:
            if self._users == 0:
                why = _touchlcd._open()
                if why:
                    raise DeviceError(why)
            self._users += 1

    def release(self):
        with self._lock:
            if self._users == 0:
                return
            self._users -= 1
            if self._users == 0:
                _touchlcd._close()

    def close_all(self):
        with self._lock:
            if self._users:
                self._users = 0
                _touchlcd._close()


_module = _Module()
atexit.register(_module.close_all)


class _Opened:
    """Holds the module from open() (or entering a with block) to close()."""

    def __init__(self):
        self._open = False

    def open(self):
        """Sets the module up for this object (DeviceError if it cannot be); returns it."""
        if not self._open:
            _module.acquire()
            self._open = True
        return self

    def close(self):
        """Releases the module; the last user's close shuts it down. Closing twice is harmless."""
        if self._open:
            self._open = False
            _module.release()

    def _check_open(self):
        if not self._open:
            raise DeviceError(f"the {type(self).__name__.lower()} is not open: "
                              "use it in a with block, or call open() first")

    def __enter__(self):
        return self.open()

    def __exit__(self, *exc):
        self.close()
        return False


class Display(_Opened):
    """The panel: show canvases, Pillow images or arrays; set the backlight.

    ``with touchlcd.Display() as display:`` sets the module up (DeviceError if it cannot be) and
    releases it at the end of the block, or at interpreter exit.

    Threads may share a display, and draw while another shows: the panel has one lock, which
    show, present and the backlight take, and show and present copy the picture before
    the bus work starts, so a picture drawn on meanwhile (from any thread) never lands torn.
    """

    def __init__(self):
        super().__init__()
        self._frame = None
        self._backlight = _BACKLIGHT_AT_START

    def _cells(self, picture):
        if isinstance(picture, Canvas):
            if picture.size != (PANEL_WIDTH, PANEL_HEIGHT):
                raise ValueError(f"the panel shows a {PANEL_WIDTH} x {PANEL_HEIGHT} canvas, "
                                 f"not {picture.size[0]} x {picture.size[1]}")
            return picture
        size = getattr(picture, "size", None) if not hasattr(picture, "shape") else \
            tuple(reversed(picture.shape[:2]))
        if not isinstance(size, tuple):
            raise TypeError("the panel shows a Canvas, a Pillow image or a numpy array, "
                            f"not {type(picture).__name__}")
        if size != (PANEL_WIDTH, PANEL_HEIGHT):
            raise ValueError(f"the panel shows {PANEL_WIDTH} x {PANEL_HEIGHT} pictures, "
                             f"not {size}")
        # Images and arrays are converted into a frame of our own, over the last image or array
        # shown, so their transparent parts keep what it showed.
        if self._frame is None:
            self._frame = Canvas(PANEL_WIDTH, PANEL_HEIGHT)
        self._frame.paste(picture, 0, 0)
        return self._frame

    def show(self, picture):
        """Shows a picture now: only what differs from what the panel shows goes on the bus.

        Returns the number of pixel bytes sent (0 when nothing changed).
        """
        self._check_open()
        with _module.panel_lock:
            return _touchlcd._show(self._cells(picture))

    def present(self, picture):
        """Hands a picture to the bus and returns at once, while it is sent as show() would.

        A picture presented while another still waits replaces it; each one sent lands whole.
        The picture is copied, so it may be drawn on again straight away.
        """
        self._check_open()
        with _module.panel_lock:
            _touchlcd._present(self._cells(picture))

    def wait(self):
        """Returns when the panel shows the last picture presented."""
        self._check_open()
        _touchlcd._present_wait()

    @property
    def backlight(self):
        """Backlight brightness, 0.0 (off) to 1.0."""
        return self._backlight

    @backlight.setter
    def backlight(self, level):
        self._check_open()
        if isinstance(level, bool) or not isinstance(level, (int, float)):
            raise TypeError(f"backlight must be a number 0.0 to 1.0, not {type(level).__name__}")
        if not 0.0 <= level <= 1.0:
            raise ValueError(f"backlight {level} is outside 0.0 to 1.0")
        with _module.panel_lock:
            _touchlcd._backlight(round(level * _BACKLIGHT_RANGE))
            self._backlight = float(level)


Event = collections.namedtuple("Event", "kind x y finger")
Event.__doc__ = """A touch event: kind "down", "move" or "up" with the finger (0 or 1), or a
gesture ("tap", "double_click", "long_press", "swipe_up", "swipe_down", "swipe_left",
"swipe_right") with finger None; (x, y) in the canvas's logical coordinates. A finger keeps its
number from its down to its up, whichever of two fingers lifts first."""


class Touch(_Opened):
    """The touch controller, its points mapped onto a canvas's logical coordinates.

    Without a canvas, points are mapped onto a 172 x 320 canvas of rotation 0: panel pixels.
    """

    def __init__(self, canvas=None):
        super().__init__()
        if canvas is not None and not isinstance(canvas, Canvas):
            raise TypeError(f"canvas must be a touchlcd.Canvas, not {type(canvas).__name__}")
        self._canvas = canvas if canvas is not None else Canvas(PANEL_WIDTH, PANEL_HEIGHT)
        self._points = []
        self._last_report = None

    def _mapped(self, points):
        mapped = (_touchlcd._map_touch(self._canvas, x, y) for x, y in points)
        return [p for p in mapped if p is not None]

    def read(self):
        """The points touching now, [(x, y), ...]; [] once no report has come for 50 ms."""
        self._check_open()
        points = _touchlcd._read_touch()
        now = time.monotonic()
        if points is not None:
            self._points = self._mapped(points)
            self._last_report = now
        elif (self._last_report is None
              or now - self._last_report > _touchlcd._release_timeout_ms / 1000):
            self._points = []
        return list(self._points)

    def events(self, timeout=None):
        """Touch events as they come: an iterator of Event, polling every 10 ms.

        It ends after `timeout` seconds without an event (None: never); Ctrl-C stops it with
        KeyboardInterrupt. A finger lifts with its last report's point when no report has come
        for 50 ms, whether or not the controller sent its release.
        """
        self._check_open()
        if timeout is not None and (isinstance(timeout, bool)
                                    or not isinstance(timeout, (int, float)) or timeout < 0):
            raise ValueError(f"timeout must be a number of seconds >= 0 or None, not {timeout!r}")
        return self._events(None if timeout is None else timeout * 1000)

    def _events(self, timeout_ms):
        gestures = _touchlcd._Gestures()
        tracker = _touchlcd._Fingers()
        fingers = [None] * 2                   # each slot's (id, x, y) as the last report left it
        now = last_report = last_event = 0
        while True:
            points = _touchlcd._read_touch()
            happened = []
            if points is not None:
                mapped = self._mapped(points)
                happened.extend(_finger_events(fingers, tracker.report(mapped)))
                if mapped:
                    gestures.report(mapped, now)
                last_report = now
            else:
                gestures.idle(now)
                if any(fingers) and now - last_report > _touchlcd._release_timeout_ms:
                    happened.extend(_finger_events(fingers, tracker.report([])))
            while (gesture := gestures.next()) is not None:
                happened.append(Event(gesture[0], gesture[1], gesture[2], None))
            for event in happened:
                yield event
                last_event = now
            if timeout_ms is not None and now - last_event >= timeout_ms:
                return
            _touchlcd._delay_ms(_POLL_MS)
            now += _POLL_MS


def _finger_events(fingers, slots):
    """The down, move and up events from the slots before (`fingers`, updated in place) to now.

    A finger keeps its slot, and so its Event.finger, for as long as it touches, however the
    controller orders its points: the library's finger tracker decides, as for lcd-touchd.
    """
    events = []
    for slot, (was, now) in enumerate(zip(fingers, slots)):
        if was is not None and (now is None or now[0] != was[0]):
            events.append(Event("up", was[1], was[2], slot))
        if now is not None and (was is None or now[0] != was[0]):
            events.append(Event("down", now[1], now[2], slot))
        elif now is not None and now[1:] != was[1:]:
            events.append(Event("move", now[1], now[2], slot))
        fingers[slot] = now
    return events
