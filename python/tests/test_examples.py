"""The Python examples run on the simulated module and leave their picture on the panel."""

import os
import subprocess
import sys

import numpy
from PIL import Image

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python")
SHOWCASE_BMP = os.path.join(EXAMPLES, "..", "assets", "showcase.bmp")
STROKES = os.path.join(EXAMPLES, "..", "assets", "strokes.txt")


def run_example(tmp_path, name, *args, **settings):
    panel = tmp_path / "panel.png"
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_PNG=str(panel), **settings)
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


def test_paint_paints_the_strokes_of_a_script(tmp_path):
    panel = run_example(tmp_path, "paint.py", LCD_SIM_SCRIPT=STROKES, LCD_SIM_EXIT_WHEN_DONE="1")
    assert share(panel, (255, 0, 0)) > 0.01 and share(panel, (0, 255, 0)) > 0.002


def test_a_script_without_touches_runs_until_it_ends(tmp_path):
    # No touch script: the simulator neither touches nor ends the run, which waits out its 10 s.
    script = tmp_path / "wait.py"
    script.write_text("import touchlcd\n"
                      "try:\n"
                      "    with touchlcd.Touch() as touch:\n"
                      "        print(list(touch.events(timeout=10)))\n"
                      "finally:\n"
                      "    print('finally')\n")
    run = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_PNG=""))
    assert (run.returncode, run.stdout) == (0, "[]\nfinally\n"), run.stderr


def test_photo_fits_the_picture_inside_the_panel(tmp_path):
    panel = run_example(tmp_path, "photo.py", SHOWCASE_BMP)
    picture = Image.open(SHOWCASE_BMP).convert("RGB")
    scaled_height = round(picture.height * 172 / picture.width)
    top = (320 - scaled_height) // 2
    assert (panel[:top - 1] == 0).all() and (panel[top + scaled_height + 1:] == 0).all()
    middle = numpy.asarray(picture.resize((172, scaled_height))).astype(int)
    assert abs(panel[top + 2:top + scaled_height - 2] - middle[2:-2]).mean() < 12
