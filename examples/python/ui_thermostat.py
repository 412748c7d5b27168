#!/usr/bin/env python3
"""A thermostat: the set point on an arc the finger turns, in half degrees, with - and + buttons,
and whether the heating runs against the room's 20.0 °C. The same UI as
examples/ui/thermostat.cpp."""

import argparse

from touchlcd import Display, ui

LOWEST, HIGHEST, ROOM = 2 * 10, 2 * 30, 2 * 20  # half degrees


def build(app: ui.UI, display: Display) -> None:
    screen = app.screen
    screen.layout("column", main="center", cross="center", gap=12)
    screen.padding = 10
    ui.Label(screen, "Living room", font="large")
    dial = ui.Arc(screen, LOWEST, HIGHEST, size=(150, 150), clickable=True, value=2 * 21)
    state = ui.Label(screen, "")

    def show(half_degrees: int) -> None:
        dial.text = f"{half_degrees // 2}.{half_degrees % 2 * 5}°C"
        state.text = "Heating" if half_degrees > ROOM else "Idle"

    def stepper(by: int) -> ui.Callback:
        def step(event: ui.Event) -> None:
            dial.set_value(dial.value + by, 150)
            show(dial.value)
        return step

    dial.on("value_changed", lambda e: show(e.value))
    row = ui.Container(screen, size=(ui.FILL, ui.CONTENT)).layout("row", gap=10)
    for text, by in (("−", -1), ("+", 1)):
        button = ui.Button(row, text, size=(ui.FILL, 48), font="large")
        button.on("clicked", stepper(by))
    show(dial.value)


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__).parse_args()
    ui.run(build, theme="dark")
