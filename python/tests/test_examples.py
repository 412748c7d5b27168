"""The Python examples run on the simulated module and leave their picture on the panel."""

import os
import subprocess
import sys

import numpy
from PIL import Image

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python")
SHOWCASE_BMP = os.path.join(EXAMPLES, "..", "assets", "showcase.bmp")


def run_example(tmp_path, name, *args):
    panel = tmp_path / "panel.png"
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_PNG=str(panel))
    run = subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *args], env=env,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    return numpy.asarray(Image.open(panel).convert("RGB")).astype(int)


def share(panel, colour):
    return (abs(panel - colour).sum(axis=2) < 24).mean()


def test_clock_status_draws_its_page(tmp_path):
    panel = run_example(tmp_path, "clock_status.py", "--seconds", "1")
    assert share(panel, (16, 24, 40)) > 0.5            # the page's background
    assert share(panel[10:45], (255, 190, 60)) > 0.05  # the clock in its accent colour


def test_paint_paints_the_built_in_strokes(tmp_path):
    panel = run_example(tmp_path, "paint.py")
    assert share(panel, (255, 0, 0)) > 0.01 and share(panel, (0, 255, 0)) > 0.002


def test_photo_fits_the_picture_inside_the_panel(tmp_path):
    panel = run_example(tmp_path, "photo.py", SHOWCASE_BMP)
    picture = Image.open(SHOWCASE_BMP).convert("RGB")
    scaled_height = round(picture.height * 172 / picture.width)
    top = (320 - scaled_height) // 2
    assert (panel[:top - 1] == 0).all() and (panel[top + scaled_height + 1:] == 0).all()
    middle = numpy.asarray(picture.resize((172, scaled_height))).astype(int)
    assert abs(panel[top + 2:top + scaled_height - 2] - middle[2:-2]).mean() < 12
