#!/usr/bin/env python3
"""A media controller in landscape: the track, its progress moving by the clock while it plays,
previous / play-pause / next, and the volume. The same UI as examples/ui/media.cpp."""

import argparse

from touchlcd import ui

TRACKS = ["Morning Light", "Harbour Walk", "Night Train"]
TRACK_SECONDS = 180


class Player:
    def __init__(self, app: ui.UI) -> None:
        screen = app.screen
        screen.layout("column", cross="stretch", gap=8)
        screen.padding = 10
        self.index, self.playing = 0, False
        self.track = ui.Label(screen, "", font="large")
        ui.Label(screen, "The Example Band", font="small")
        self.progress = ui.Bar(screen, 0, TRACK_SECONDS)
        row = ui.Container(screen, grow=1).layout("row", cross="stretch", gap=10)
        previous = ui.Button(row, "◀◀", size=(ui.FILL, ui.CONTENT), font="large")
        self.play = ui.Button(row, "", size=(ui.FILL, ui.CONTENT), font="large")
        following = ui.Button(row, "▶▶", size=(ui.FILL, ui.CONTENT), font="large")
        previous.on("clicked", lambda e: self.skip(-1))
        following.on("clicked", lambda e: self.skip(1))
        self.play.on("clicked", lambda e: self.toggle())
        ui.Slider(screen, 0, 100, value=70)
        self.show()

    def show(self) -> None:
        self.track.text = TRACKS[self.index]
        self.play.text = "▐▐" if self.playing else "▶"
        # Playing, the bar runs to the end of the track by the UI's clock; paused, it stays.
        self.progress.value = 0
        if self.playing:
            self.progress.set_value(TRACK_SECONDS, TRACK_SECONDS * 1000)

    def toggle(self) -> None:
        self.playing = not self.playing
        self.show()

    def skip(self, by: int) -> None:
        self.index = (self.index + by) % len(TRACKS)
        self.show()


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__).parse_args()
    ui.run(lambda app, display: Player(app), theme="dark", rotate=90)
