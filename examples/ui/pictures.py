#!/usr/bin/python3
"""The picture of the touch UI examples in the docs: each C example (build/examples/ui-NAME) run on
the simulated module with its touch script, the four panels side by side, as OUT/ui-examples.png.
Usage: pictures.py OUT, from the repository (tests/docs/pictures.py runs it for docs/)."""

import os
import subprocess
import sys
import tempfile

from PIL import Image

EXAMPLES = ["settings", "thermostat", "long_list", "media"]
GAP = 12


def panel(name, folder):
    png = os.path.join(folder, name + ".png")
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_PNG=png,
               LCD_SIM_SCRIPT=os.path.join("examples", "ui", "scripts", name + ".script"))
    subprocess.run([os.path.join("build", "examples", "ui-" + name)], env=env, check=True,
                   capture_output=True, timeout=120)
    picture = Image.open(png).convert("RGB")
    # The media controller is a landscape screen: shown the way its user holds the panel.
    return picture.rotate(90, expand=True) if name == "media" else picture


def main():
    with tempfile.TemporaryDirectory() as folder:
        panels = [panel(name, folder) for name in EXAMPLES]
    width = sum(p.width for p in panels) + GAP * (len(panels) - 1)
    height = max(p.height for p in panels)
    sheet = Image.new("RGB", (width, height), (255, 255, 255))
    x = 0
    for p in panels:
        sheet.paste(p, (x, (height - p.height) // 2))
        x += p.width + GAP
    sheet.save(os.path.join(sys.argv[1], "ui-examples.png"), optimize=True)


if __name__ == "__main__":
    main()
