#!/usr/bin/env python3
"""A settings screen: two switches, a brightness slider that sets the backlight, and a list of
languages; a tap on a language says so in a toast. The same UI as examples/ui/settings.cpp."""

import argparse

from touchlcd import Display, ui

LANGUAGES = ["English", "Deutsch", "Français", "Español", "Italiano", "Nederlands", "Polski",
             "Português", "Svenska", "Suomi"]


def switch_row(parent: ui.Object, name: str, on: bool) -> ui.Switch:
    row = ui.Container(parent).layout("row", main="space_between", cross="center")
    ui.Label(row, name)
    return ui.Switch(row, checked=on)


def build(app: ui.UI, display: Display) -> None:
    screen = app.screen
    screen.layout("column", cross="stretch", gap=6)
    screen.padding = 8
    ui.Label(screen, "Settings", font="large")
    switch_row(screen, "Wi-Fi", True)
    switch_row(screen, "Bluetooth", False)
    ui.Label(screen, "Brightness")
    brightness = ui.Slider(screen, 0, 100, value=50)
    brightness.on("value_changed", lambda e: setattr(display, "backlight", e.value / 100))
    ui.Label(screen, "Language")
    languages = ui.List(screen, len(LANGUAGES), rows=LANGUAGES.__getitem__, row_height=36,
                        size=(ui.FILL, 0), grow=1)
    languages.on("clicked", lambda e: app.toast(f"{LANGUAGES[e.index]} chosen", 1500))


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__).parse_args()
    ui.run(build, theme="light")
