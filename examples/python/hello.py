#!/usr/bin/env python3
"""The smallest Python program: a greeting, a photo and a ring, shown on the panel."""
import argparse
import os

from PIL import Image

import touchlcd
from touchlcd import fonts

argparse.ArgumentParser(description=__doc__).parse_args()
canvas = touchlcd.Canvas()
canvas.text(30, 20, "Hello", font=fonts.FONT24, color=touchlcd.BLUE)
photo = Image.open(os.path.join(os.path.dirname(__file__), "..", "assets", "photo.jpg"))
canvas.paste(photo.resize((152, 114)), 10, 60)
canvas.circle(86, 250, 45, touchlcd.RED, width=3)
with touchlcd.Display() as display:
    display.show(canvas)
