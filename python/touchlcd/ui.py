"""A touch UI on the panel: widgets, layout, themes and events, redrawn only where they changed.

    from touchlcd import Display, ui
    with Display():
        app = ui.UI(theme="dark")
        label = ui.Label(app.screen, "Off")
        switch = ui.Switch(app.screen, pos=(100, 10))
        switch.on("value_changed", lambda e: setattr(label, "text", "On" if e.value else "Off"))
        app.run()

The objects are those of the C library lcd_ui (docs/ui.md), with the same behaviour, drawn by
the same code: a UI built here shows the same panel as the same UI built in C. Positions and
sizes are canvas pixels; a size may be CONTENT (what the content needs) or FILL (the rest of the
parent). Events are delivered to callables as Event tuples while poll() or run() runs.
"""

import inspect
import time
from collections import namedtuple
from typing import Callable

from . import _touchlcd, fonts
from ._canvas import Canvas
from ._device import Display

__all__ = [
    "CONTENT", "FILL", "UI", "Event", "Object", "Container", "Label", "Button", "Switch",
    "Checkbox", "Slider", "Arc", "Bar", "Image", "List", "Tabs", "Keypad", "MessageBox", "Toast",
    "Callback", "run",
]

CONTENT = -1
FILL = -2

_EVENTS = list(_touchlcd._ui_event_names)
_LAYOUTS = {None: 0, "row": 1, "column": 2}
_ALIGNS = {"start": 0, "center": 1, "end": 2, "space_between": 3, "stretch": 4}
_TEXT_ALIGNS = {"left": 0, "center": 1, "right": 2}
_STATES = {"default": 0, "pressed": 1, "checked": 2, "disabled": 3}
_OBJECT_FONT = -1
_SHIPPED_FONTS = {font.name: font for font in fonts.ALL if font.kind == "unicode"}
_KINDS = ["screen", "container", "label", "button", "switch", "checkbox", "slider", "arc", "bar",
          "image", "list", "tabs", "keypad", "msgbox", "toast"]
_POLL_MS = 5

Event = namedtuple("Event", "kind target value index x y time_ms")
Callback = Callable[[Event], object]
Event.__doc__ = """One event: kind ("clicked", "value_changed", ...), the object, its value after the
change, an index (list row, page, button; -1 for none), the finger's x and y (-1 for none) and
the time in milliseconds."""


class UI:
    """A UI on a canvas of its own (172 x 320, turned by `rotate`), in the "light" or "dark" theme.

    Open the module first (a touchlcd.Display, kept open) when the UI is to run on the panel;
    refresh() alone draws into the canvas without a board.
    """

    def __init__(self, theme="light", rotate=0):
        self.canvas = Canvas(rotate=rotate)
        self._ui = _touchlcd._UI(self.canvas, theme)
        self._objects = {}
        self._fonts = {}
        self._theme = theme
        self._hook = None
        self.screen = Container._wrap(self, self._ui.screen())

    @property
    def theme(self):
        """ "light" or "dark"; setting it redraws everything."""
        return self._theme

    @theme.setter
    def theme(self, name):
        self._ui.set_theme(name)
        self._theme = name

    @property
    def rotation(self):
        """The canvas's rotation (0, 90, 180, 270); setting it lays everything out again."""
        return self.canvas.rotate

    @rotation.setter
    def rotation(self, rotate):
        self._ui.set_rotation(rotate)

    def poll(self):
        """One pass of the loop at the board's clock: touch in, animations, redraw, present.

        Returns the number of pixels redrawn; an exception raised by a callback comes out here.
        """
        return self._ui.poll()

    def run(self, seconds=None, until=None):
        """Polls every 5 ms for `seconds` (None: forever) or until `until()` is true."""
        end = None if seconds is None else time.monotonic() + seconds
        while (end is None or time.monotonic() < end) and not (until and until()):
            self.poll()
            _touchlcd._delay_ms(_POLL_MS)

    def refresh(self, now_ms):
        """Runs what is due by `now_ms` and redraws the invalid areas into the canvas."""
        return self._ui.refresh(now_ms)

    def report(self, points, now_ms):
        """Hands the UI one touch report: a list of (x, y) canvas points ([] is the lift), or
        None when a pass found no report."""
        self._ui.report(points or [], points is None, now_ms)

    @property
    def busy(self):
        """True while an animation runs or a timer waits."""
        return self._ui.busy()

    def on_event(self, callback):
        """Calls `callback(event)` for every event of every object (None: stop)."""
        self._hook = callback
        self._ui.set_hook(None if callback is None else self._deliver(callback))

    def object_at(self, x, y):
        """The topmost shown object at canvas point (x, y)."""
        return self._object(self._ui.at(x, y))

    def toast(self, text, ms=2000):
        """A short message at the bottom over everything for `ms` milliseconds."""
        return Toast._wrap(self, self._ui.toast(text, ms))

    def message_box(self, title, text, buttons=("OK",)):
        """A modal message with up to three buttons; its "clicked" event's index is the button."""
        return MessageBox._wrap(self, self._ui.msgbox(title, text, list(buttons)))

    def _deliver(self, callback):
        def deliver(raw):
            kind, target, value, index, x, y, ms = raw
            callback(Event(_EVENTS[kind], self._object(target), value, index, x, y, ms))
        return deliver

    def _font_given(self, oid, slot, font):
        """What the extension takes for a font set at (object, slot): None, a shipped font's
        name, or the native font of a Font, which is remembered for reading back."""
        if font is None or isinstance(font, str):
            self._fonts.pop((oid, slot), None)
            return font
        if not isinstance(font, fonts.Font):
            raise TypeError(f"a font must be a touchlcd.fonts.Font, not {type(font).__name__}")
        self._fonts[(oid, slot)] = font
        return font._native

    def _font_seen(self, oid, slot, seen):
        """The Font at (object, slot) from what the extension reports of it."""
        if seen is True:
            return self._fonts[(oid, slot)]
        return None if seen is None else _SHIPPED_FONTS.get(seen)

    def _object(self, oid):
        known = self._objects.get(oid)
        if known is not None:
            return known
        return _CLASSES[_KINDS[self._ui.kind(oid)]]._wrap(self, oid)


def run(build, theme="light", rotate=0):
    """Opens the module, makes a UI, has `build(app, display)` put its objects on it, and runs it
    for ever (on the simulator a touch script with LCD_SIM_EXIT_WHEN_DONE=1 ends the run)."""
    with Display() as display:
        app = UI(theme=theme, rotate=rotate)
        build(app, display)
        app.run()


class Object:
    """Any object of the tree. Made by its class with the parent first; keyword arguments set
    properties (pos, size, hidden, disabled, grow, padding, layout ...)."""

    _kind = "container"

    def __init__(self, parent, *args, **properties):
        ui = parent._owner
        made = inspect.signature(self._make).parameters
        given = {name: properties.pop(name) for name in list(properties) if name in made}
        oid = self._make(ui, parent._id, *args, **given)
        self._bind(ui, oid)
        for name, value in properties.items():
            if not hasattr(type(self), name):
                raise TypeError(f"{type(self).__name__} has no property {name!r}")
            setattr(self, name, value)

    def _make(self, ui, parent, *args):
        return ui._ui.create(self._kind, parent, None, None)

    def _bind(self, ui, oid):
        self._owner = ui
        self._id = oid
        ui._objects[oid] = self

    @classmethod
    def _wrap(cls, ui, oid):
        obj = cls.__new__(cls)
        obj._bind(ui, oid)
        return obj

    @property
    def _c(self):
        return self._owner._ui

    def __repr__(self):
        return f"<touchlcd.ui.{type(self).__name__} {self._id}>"

    @property
    def id(self):
        """The number naming the object in its UI (the screen is 1)."""
        return self._id

    @property
    def parent(self):
        parent = self._c.parent(self._id)
        return None if parent is None else self._owner._object(parent)

    @property
    def children(self):
        return [self._owner._object(c) for c in self._c.children(self._id)]

    def delete(self):
        """Deletes the object and its children."""
        self._c.delete(self._id)
        owner = self._owner
        owner._objects.pop(self._id, None)
        owner._fonts = {key: font for key, font in owner._fonts.items() if owner._ui.exists(key[0])}

    @property
    def pos(self):
        """(x, y) in the parent's content box, as set (a flex parent places its children itself:
        `area` says where)."""
        return self._c.pos(self._id)

    @pos.setter
    def pos(self, xy):
        self._c.set_pos(self._id, *xy)

    @property
    def size(self):
        """(width, height) as laid out; set pixels, CONTENT or FILL."""
        return self._c.area(self._id)[2:]

    @size.setter
    def size(self, wh):
        self._c.set_size(self._id, *wh)

    @property
    def area(self):
        """(x, y, width, height) on the canvas, as laid out."""
        return self._c.area(self._id)

    def _flag(name, doc):
        def get(self):
            return self._c.flag(self._id, name)

        def put(self, on):
            self._c.set_flag(self._id, name, bool(on))
        return property(get, put, doc=doc)

    hidden = _flag("hidden", "Hidden objects and their children are not drawn and take no room.")
    disabled = _flag("disabled", "A disabled object takes no touch and shows its disabled style.")

    clickable = _flag("clickable", "Whether a touch presses the object.")
    del _flag

    def layout(self, direction=None, main="start", cross="start", gap=0):
        """Flex layout of the children: direction "row", "column" or None (positions), alignment
        along ("start", "center", "end", "space_between") and across ("start", "center", "end",
        "stretch"), `gap` pixels between children. Returns the object."""
        self._c.set_layout(self._id, _LAYOUTS[direction], _ALIGNS[main], _ALIGNS[cross], gap)
        return self

    padding = property(lambda self: self._c.padding(self._id),
                       lambda self, p: self._c.set_padding(self._id, p),
                       doc="Space inside the edge, on all four sides (the kind's own until set).")
    grow = property(lambda self: self._c.grow(self._id), lambda self, g: self._c.set_grow(self._id, g),
                    doc="Share of the free room in a flex parent.")

    def style(self, state="default"):
        """The style of a state ("default", "pressed", "checked", "disabled") as a dict; its
        font is a touchlcd.fonts.Font."""
        style = self._c.style(self._id, _STATES[state])
        style["font"] = self._owner._font_seen(self._id, _STATES[state],
                                               self._c.style_font(self._id, _STATES[state]))
        return style

    def set_style(self, state="default", **changes):
        """Changes some fields of a state's style (bg, bg_opa, fg, accent, track, border,
        border_width, radius, font); with no fields, back to the theme's."""
        if not changes:
            self._c.set_style(self._id, _STATES[state], None)
            return
        style = self.style(state)
        for name, value in changes.items():
            if name not in style:
                raise TypeError(f"a style has no field {name!r}")
            style[name] = value
        font = style["font"]
        style["font"] = self._owner._font_given(self._id, _STATES[state], font)
        self._c.set_style(self._id, _STATES[state], style)

    def invalidate(self):
        """Marks the object for redrawing."""
        self._c.invalidate(self._id)

    def on(self, kind, callback=None):
        """Calls `callback(event)` for events of `kind` ("pressed", "released", "clicked",
        "long_pressed", "value_changed", "scroll" or "all"). Without a callback, a decorator."""
        if callback is None:
            return lambda f: self.on(kind, f) or f
        self._c.on(self._id, _EVENTS.index(kind), self._owner._deliver(callback))
        return None


class _TextMixin:
    @property
    def text(self):
        """The text shown (UTF-8)."""
        return self._c.text(self._id)

    @text.setter
    def text(self, value):
        self._c.set_text(self._id, str(value))

    @property
    def font(self):
        """The font: any touchlcd.fonts.Font (a shipped one, one from Font.from_file, a fallback
        chain) or the theme's "small", "normal" or "large" when set; None for the theme's."""
        return self._owner._font_seen(self._id, _OBJECT_FONT, self._c.font(self._id))

    @font.setter
    def font(self, font):
        if isinstance(font, str):
            font = self._c.theme_font(font)
        self._c.set_font(self._id, self._owner._font_given(self._id, _OBJECT_FONT, font))


class _CheckedMixin:
    @property
    def checked(self):
        """On or off; setting it tells no event."""
        return self._c.flag(self._id, "checked")

    @checked.setter
    def checked(self, on):
        self._c.set_flag(self._id, "checked", bool(on))


class _ValueMixin:
    def _make(self, ui, parent, minimum=0, maximum=100):
        return ui._ui.create(self._kind, parent, minimum, maximum)

    @property
    def value(self):
        """The value, clamped to the range; setting it tells no event."""
        return self._c.value(self._id)

    @value.setter
    def value(self, v):
        self._c.set_value(self._id, int(v), 0)

    def set_value(self, v, anim_ms=0):
        """Moves to `v`, over `anim_ms` milliseconds when above 0."""
        self._c.set_value(self._id, int(v), anim_ms)

    range = property(lambda self: self._c.range(self._id),
                     lambda self, bounds: self._c.set_range(self._id, *bounds),
                     doc="(minimum, maximum).")


class Container(Object):
    """A plain box (transparent) that holds and arranges other objects."""


class Label(_TextMixin, Object):
    """Text on one line, or broken into lines with wrap=True."""

    _kind = "label"

    def _make(self, ui, parent, text=""):
        return ui._ui.create(self._kind, parent, str(text), None)

    align = property(lambda self: list(_TEXT_ALIGNS)[self._c.align(self._id)],
                     lambda self, a: self._c.set_align(self._id, _TEXT_ALIGNS[a]),
                     doc='"left", "center" or "right".')
    wrap = property(lambda self: self._c.flag(self._id, "wrap"),
                    lambda self, on: self._c.set_flag(self._id, "wrap", bool(on)),
                    doc="Break the text into lines in the label's width.")


class Button(_TextMixin, _CheckedMixin, Object):
    """A button with text and optionally an icon (a picture file); checkable ones toggle."""

    _kind = "button"

    def _make(self, ui, parent, text=""):
        return ui._ui.create(self._kind, parent, str(text), None)

    icon = property(None, lambda self, path: self._c.set_file(self._id, str(path)),
                    doc="A PNG, JPEG, GIF or BMP file shown left of the text (write only).")
    checkable = property(lambda self: self._c.flag(self._id, "checkable"),
                         lambda self, on: self._c.set_flag(self._id, "checkable", bool(on)),
                         doc="A click toggles `checked`.")


class Switch(_CheckedMixin, Object):
    """An on/off switch; a click toggles it ("value_changed", value 0 or 1)."""

    _kind = "switch"


class Checkbox(_TextMixin, _CheckedMixin, Object):
    """A box with a mark and text; a click toggles it."""

    _kind = "checkbox"

    def _make(self, ui, parent, text=""):
        return ui._ui.create(self._kind, parent, str(text), None)


class Slider(_ValueMixin, Object):
    """A slider from minimum to maximum, vertical when taller than wide."""

    _kind = "slider"


class Arc(_TextMixin, _ValueMixin, Object):
    """An arc gauge over 270 degrees with its value (or its text) in the middle; set
    clickable=True to let the finger turn it."""

    _kind = "arc"


class Bar(_ValueMixin, Object):
    """A progress bar."""

    _kind = "bar"


class Image(Object):
    """A PNG, JPEG, GIF or BMP picture fitted inside; animated GIFs play by the clock."""

    _kind = "image"

    def _make(self, ui, parent, path=None):
        oid = ui._ui.create(self._kind, parent, None, None)
        if path is not None:
            ui._ui.set_file(oid, str(path))
        return oid

    file = property(None, lambda self, path: self._c.set_file(self._id, str(path)),
                    doc="The picture file (write only); ValueError when it cannot be read.")


class List(Object):
    """A scrolling list of `count` rows whose texts come from `rows(index)` as they show; drag,
    inertia and rubber-band ends. A tap on a row is "clicked" with index = the row."""

    _kind = "list"

    def _make(self, ui, parent, count=0, rows=str, row_height=0):
        return ui._ui.create_list(parent, count, row_height, rows)

    count = property(lambda self: self._c.list_count(self._id),
                     lambda self, n: self._c.list_set_count(self._id, n),
                     doc="The number of rows.")

    @property
    def offset(self):
        """Pixels scrolled from the top."""
        return self._c.list_offset(self._id)

    def scroll_to(self, offset):
        """Scrolls to `offset` at once (clamped to the ends)."""
        self._c.list_scroll_to(self._id, offset)

    def refresh_rows(self):
        """Redraws the rows after their texts changed."""
        self._c.list_refresh_rows(self._id)


class Tabs(Object):
    """Pages under a title bar, changed by a swipe or a tap on a title."""

    _kind = "tabs"

    def add(self, title):
        """A new page (a Container) with its title."""
        return Container._wrap(self._owner, self._c.create("tab", self._id, str(title), None))

    @property
    def page(self):
        """The page shown; setting it slides there."""
        return self._c.tabs_page(self._id)

    @page.setter
    def page(self, index):
        self._c.tabs_set_page(self._id, index, True)


class Keypad(_TextMixin, Object):
    """A numeric keypad with the number typed above it; "OK" is "clicked"."""

    _kind = "keypad"

    def _make(self, ui, parent, max_digits=8):
        return ui._ui.create(self._kind, parent, max_digits, None)

    @property
    def value(self):
        """The number typed."""
        return self._c.value(self._id)


class MessageBox(Object):
    """A modal message box (made by UI.message_box); it deletes itself after a button's click."""

    _kind = "msgbox"


class Toast(_TextMixin, Object):
    """A short message (made by UI.toast)."""

    _kind = "toast"


_CLASSES = {"screen": Container, "container": Container, "label": Label, "button": Button,
            "switch": Switch, "checkbox": Checkbox, "slider": Slider, "arc": Arc, "bar": Bar,
            "image": Image, "list": List, "tabs": Tabs, "keypad": Keypad, "msgbox": MessageBox,
            "toast": Toast}
