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
    run = subprocess.run([sys.executable, str(script)], capture_output=True, text=True,
                         timeout=120,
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


def test_unicode_status_draws_chinese_and_symbols_in_a_truetype_font(tmp_path):
    panel = run_example(tmp_path, "unicode_status.py", "--seconds", "1")
    assert share(panel, (12, 20, 32)) > 0.5
    assert share(panel[100:260], (90, 220, 120)) > 0.002       # the good values in green


def test_gauge_draws_its_dial(tmp_path):
    panel = run_example(tmp_path, "gauge.py", "--seconds", "1")
    assert share(panel[60:240], (60, 64, 80)) + share(panel[60:240], (80, 200, 255)) \
        + share(panel[60:240], (255, 90, 60)) > 0.05


def test_gif_player_ends_on_the_frame_asked_for(tmp_path):
    gif = tmp_path / "two.gif"
    frames = [Image.new("RGB", (40, 40), colour) for colour in ((255, 0, 0), (0, 0, 255))]
    frames[0].save(gif, save_all=True, append_images=frames[1:], duration=50, loop=0)
    panel = run_example(tmp_path, "gif_player.py", str(gif), "--frames", "4")
    assert share(panel, (0, 0, 255)) > 0.5                       # frame 4: the second again


def test_photo_frame_fits_a_large_jpeg_dithered(tmp_path):
    y, x = numpy.mgrid[0:1200, 0:1600]
    photo = tmp_path / "photo.jpg"
    gradient = numpy.stack([x * 255 // 1599, y * 255 // 1199, 128 + 0 * x], axis=-1)
    Image.fromarray(gradient.astype(numpy.uint8)).save(photo, quality=92)
    panel = run_example(tmp_path, "photo.py", str(photo))
    height = round(1200 * 172 / 1600)
    top = (320 - height) // 2
    assert (panel[:top - 1] == 0).all() and (panel[top + height + 1:] == 0).all()
    band = panel[top + 4:top + height - 4]
    assert abs(band[:, :, 0].mean(axis=0)[-5:].mean() - 250) < 12   # red grows to the right
    assert len(numpy.unique(band[:, 80, 0])) > 1                      # dithered, not banded flat


def test_the_examples_type_check_strictly_against_the_shipped_stubs(tmp_path):
    examples = sorted(os.path.join(EXAMPLES, name) for name in os.listdir(EXAMPLES)
                      if name.endswith(".py"))
    run = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental",
                          "--cache-dir", str(tmp_path), *examples],
                         capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, run.stdout + run.stderr


def test_paint_keeps_each_finger_on_its_stroke_when_the_first_lifts_first(tmp_path):
    script = tmp_path / "lift.txt"
    script.write_text("4500 0 down 160 60\n+0 1 down 20 200\n+200 0 move 100 60\n"
                      "+0 1 move 60 200\n+100 0 up\n+100 1 move 100 200\n+100 1 move 140 200\n"
                      "+50 1 up\n")
    panel = run_example(tmp_path, "paint.py", LCD_SIM_SCRIPT=str(script),
                        LCD_SIM_EXIT_WHEN_DONE="1")
    red, green = (255, 0, 0), (0, 255, 0)
    # Touch x is mirrored onto the panel (171 - x): the first finger from 11 to 71 on row 60, the
    # second from 151 to 31 on row 200, in its own colour after the first has lifted.
    assert share(panel[58:63, 13:70], red) > 0.5
    assert share(panel[198:203, 33:150], green) > 0.5
    assert share(panel[70:190, 60:80], red) == 0      # no stroke joins the two
