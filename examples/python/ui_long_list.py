#!/usr/bin/env python3
"""A list of 1000 rows, made as they scroll into view; a tap on a row names it in the title.
The same UI as examples/ui/long_list.cpp."""

import argparse

from touchlcd import Display, ui


def build(app: ui.UI, display: Display) -> None:
    screen = app.screen
    screen.layout("column", cross="stretch")
    title = ui.Label(screen, "1000 rows", font="large", padding=8)
    rows = ui.List(screen, 1000, rows=lambda i: f"Row {i + 1} · 0x{i:03X}", row_height=40,
                   size=(ui.FILL, 0), grow=1)
    rows.on("clicked", lambda e: setattr(title, "text", f"Row {e.index + 1}"))


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__).parse_args()
    ui.run(build, theme="light")
