"""touchlcd.ui: the same panel as the C library for the same UI, events, and errors."""

import os

import numpy
import pytest
from PIL import Image as PilImage

from touchlcd import fonts, ui

SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
GOLDEN = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "ui", "golden")


def settings(app):
    """The settings screen of the C suite (tests/ui/render_test.cpp), built the Python way."""
    screen = app.screen
    screen.layout("column", main="start", cross="stretch", gap=4)
    screen.padding = 8
    title = ui.Label(screen, "Settings")
    title.font = "large"
    row = ui.Container(screen).layout("row", main="space_between", cross="center")
    ui.Label(row, "Wi-Fi")
    switch = ui.Switch(row, checked=True)
    ui.Slider(screen, 0, 100, value=40)
    ui.Checkbox(screen, "Notifications", checked=True)
    ui.Container(screen, grow=1)
    ui.Button(screen, "Save")
    return switch


def as_rgb888(canvas):
    """The canvas's cells as the panel shows them, in 8-bit channels (lcd_rgb888)."""
    cells = numpy.asarray(canvas).astype(numpy.uint32)
    red, green, blue = cells >> 11, (cells >> 5) & 0x3F, cells & 0x1F
    return numpy.stack([(red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2)],
                       axis=-1).astype(numpy.uint8)


@pytest.mark.parametrize("theme, rotate, golden", [
    ("light", 0, "settings_light"), ("dark", 0, "settings_dark"), ("light", 90, "settings_landscape")])
def test_the_same_ui_gives_the_panel_the_c_library_gives(theme, rotate, golden):
    app = ui.UI(theme=theme, rotate=rotate)
    settings(app)
    app.refresh(0)
    want = numpy.asarray(PilImage.open(os.path.join(GOLDEN, golden + ".png")).convert("RGB"))
    got = as_rgb888(app.canvas)
    differ = numpy.argwhere((got != want).any(axis=-1))
    assert differ.size == 0, f"first differing pixel (row, column): {tuple(differ[0])}"


def test_touch_reports_give_events_to_callables_and_the_hook():
    app = ui.UI()
    switch = settings(app)
    app.refresh(0)
    seen, everything = [], []
    switch.on("value_changed", seen.append)
    app.on_event(lambda e: everything.append(e.kind))
    x, y, w, h = switch.area
    app.report([(x + w // 2, y + h // 2)], 10)
    app.report([], 50)
    app.refresh(60)
    assert [(e.kind, e.target, e.value) for e in seen] == [("value_changed", switch, 0)]
    assert everything == ["pressed", "released", "value_changed", "clicked"]
    assert not switch.checked


def test_a_list_asks_python_for_its_rows_and_reports_taps():
    app = ui.UI()
    rows = ui.List(app.screen, 1000, rows=lambda i: f"Item {i}", row_height=40)
    taps = []
    rows.on("clicked", lambda e: taps.append(e.index))
    app.refresh(0)
    app.report([(50, 2 * 40 + 10)], 10)
    app.report([], 40)
    app.refresh(50)
    assert taps == [2]
    rows.scroll_to(400)
    assert rows.offset == 400


def test_a_long_press_on_a_list_tells_the_row_held():
    app = ui.UI()
    rows = ui.List(app.screen, 1000, rows=str, row_height=40)
    seen = []
    rows.on("all", lambda e: seen.append((e.kind, e.index)))
    app.refresh(0)
    for ms in range(10, 800, 20):  # the finger held still, as the panel reports it
        app.report([(50, 4 * 40 + 10)], ms)
        app.refresh(ms + 5)
    app.report([], 810)
    app.refresh(820)
    assert ("long_pressed", 4) in seen
    assert not [kind for kind, _ in seen if kind == "clicked"]


def test_properties_read_back_what_was_set():
    app = ui.UI()
    screen = app.screen
    label, button = ui.Label(screen, "x"), ui.Button(screen, "Go")
    slider, rows = ui.Slider(screen, 0, 10), ui.List(screen, 5)
    assert label.padding >= 0 and label.font is None and not label.wrap and label.align == "left"
    cases = [(label, "padding", 7), (label, "grow", 2), (label, "clickable", True), (label, "align", "right"),
             (label, "wrap", True), (button, "checkable", True), (slider, "range", (-5, 50)),
             (rows, "count", 12), (label, "font", fonts.SANS24), (button, "font", fonts.FONT16)]
    for obj, name, value in cases:
        setattr(obj, name, value)
        assert getattr(obj, name) == value, name
    label.font = "small"
    assert label.font is fonts.SANS12
    label.font = None
    assert label.font is None
    with pytest.raises(TypeError, match="Font"):
        label.font = 12


def test_a_font_from_a_file_draws_in_the_ui_and_stays_in_its_style():
    serif = fonts.Font.from_file(SERIF, 20, chars="Hello")
    app = ui.UI()
    label = ui.Label(app.screen, "Hello", font=serif)
    assert label.font is serif
    app.refresh(0)
    assert label.size[0] == app.canvas.text_width("Hello", font=serif) + 2 * label.padding
    drawn = numpy.asarray(app.canvas).copy()
    label.font = fonts.SANS24
    app.refresh(10)
    assert not numpy.array_equal(drawn, numpy.asarray(app.canvas))
    label.set_style(font=serif.with_fallback(fonts.SANS16))
    label.set_style(bg=0x001F)  # the other fields keep the font set
    assert label.style()["font"].name == f"{serif.name}+{fonts.SANS16.name}"
    assert label.style()["bg"] == 0x001F


def test_errors_raise_where_they_happen():
    app = ui.UI()
    button = ui.Button(app.screen, "Go", pos=(10, 10))
    assert button.pos == (10, 10) and button.area[:2] == (10, 10)

    def broken(event):
        raise RuntimeError("from the callback")
    button.on("clicked", broken)
    app.refresh(0)
    app.report([(20, 20)], 10)
    with pytest.raises(RuntimeError, match="from the callback"):
        app.report([], 30)
    button.delete()
    with pytest.raises(ValueError, match="deleted"):
        button.text = "again"
    with pytest.raises(TypeError, match="no property"):
        ui.Label(app.screen, "x", colour=1)
    with pytest.raises(ValueError):
        ui.UI(theme="purple")
    with pytest.raises(ValueError):
        ui.Image(app.screen, "/nonexistent.png")
