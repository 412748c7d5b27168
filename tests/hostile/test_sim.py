"""The simulated module given hostile settings, scripts and outputs."""
import os
import subprocess

import pytest
from PIL import Image

from conftest import DEADLINE_S, default_signals, leftovers, one_line_from, program, run, valid_png, wait_until

DEMO = "examples/touch-paint"
SHOWCASE = "examples/showcase"
GESTURES = "examples/gestures"
PANEL = (172, 320)
TAP = "4000 0 down 85 160\n+50 0 up\n"


def sim_run(tmp_path, env, script=None, tool=DEMO, **kwargs):
    settings = {"LCD_SIM_CLOCK": "virtual", "LCD_SIM_EXIT_WHEN_DONE": "1"}
    if script is not None:
        path = tmp_path / "script.txt"
        path.write_bytes(script.encode() if isinstance(script, str) else script)
        settings["LCD_SIM_SCRIPT"] = str(path)
    settings.update({k: v.replace("TMP", str(tmp_path)) for k, v in env.items()})
    return run([program(tool)], env=settings, cwd=tmp_path, **kwargs)


# Settings refused before the program starts: status 2, one line naming the setting, no file.
SETTING_CASES = [
    ({"LCD_SIM_PNG": "TMP"}, "LCD_SIM_PNG: cannot write", "is a folder"),
    ({"LCD_SIM_PNG": "TMP/missing/p.png"}, "LCD_SIM_PNG: cannot write", "No such file"),
    ({"LCD_SIM_DEBUG_PNG": "TMP/missing/d.png"}, "LCD_SIM_DEBUG_PNG: cannot write", "No such file"),
    ({"LCD_SIM_TRACE": "TMP"}, "LCD_SIM_TRACE: cannot write", "is a folder"),
    ({"LCD_SIM_TIMING": "pi4:TMP/missing/t.txt"}, "LCD_SIM_TIMING: cannot write", "No such file"),
    ({"LCD_SIM_TIMING": "pi4:"}, "LCD_SIM_TIMING: no file after ':'", ""),
    ({"LCD_SIM_TIMING": "1"}, "LCD_SIM_TIMING: expected pi4 or pi3", "got '1'"),
    ({"LCD_SIM_FRAMES": "/proc/version/f"}, "LCD_SIM_FRAMES: cannot make", ""),
    ({"LCD_SIM_FAULT": "irq-storm=2147483647"}, "LCD_SIM_FAULT: irq-storm takes a whole number from 1 to 1000", ""),
    ({"LCD_SIM_FAULT": "irq-storm=0"}, "LCD_SIM_FAULT: irq-storm takes", "got '0'"),
    ({"LCD_SIM_FAULT": "i2c-nack=99999999999"}, "LCD_SIM_FAULT: i2c-nack takes", ""),
    ({"LCD_SIM_FAULT": "i2c-short=-1"}, "LCD_SIM_FAULT: i2c-short takes", ""),
    ({"LCD_SIM_FAULT": "setup=1"}, "LCD_SIM_FAULT: setup takes no value", ""),
    ({"LCD_SIM_FAULT": "setup,"}, "LCD_SIM_FAULT: an empty fault", ""),
    ({"LCD_SIM_FAULT": "bogus"}, "LCD_SIM_FAULT: unknown fault 'bogus'", "known:"),
    ({"LCD_SIM_SCALE": "9"}, "LCD_SIM_SCALE: the window scale takes a whole number from 1 to 8", ""),
    ({"LCD_SIM_SCALE": "3 "}, "LCD_SIM_SCALE:", "got '3 '"),
    ({"LCD_SIM_CLOCK": "Virtual"}, "LCD_SIM_CLOCK: expected real or virtual", ""),
    ({"LCD_SIM_SCRIPT": "TMP"}, "LCD_SIM_SCRIPT: ", "is a folder, not a file"),
    ({"LCD_SIM_SCRIPT": "TMP/missing.txt"}, "LCD_SIM_SCRIPT: ", "No such file"),
]


@pytest.mark.parametrize("env,message,detail", SETTING_CASES,
                         ids=[f"{k}={v}" for env, _, _ in SETTING_CASES for k, v in env.items()])
def test_bad_settings_stop_the_run_at_once(tmp_path, env, message, detail):
    result = sim_run(tmp_path, env)
    assert result.status == 2, result
    one_line_from("lcd-sim", result, message)
    assert detail in result.err
    assert result.out == ""
    assert not (tmp_path / "lcd-panel.png").exists()


# Scripts refused with the line and the reason: (script, message).
SCRIPT_CASES = [
    ("18446744073714552 0 down 1 1\n+10 0 up\n", "line 1: expected a time in whole milliseconds from 0 to"),
    ("9223372036854775807 0 down 1 1\n", "line 1: expected a time"),
    ("1000000000001 0 down 1 1\n", "line 1: expected a time"),
    ("999999999999 0 down 1 1\n+2 0 up\n", "line 2: time goes beyond 1000000000000 ms"),
    ("period 10 20\n", "line 1: period takes one whole number"),
    ("period 2.5\n", "line 1: period takes one whole number"),
    ("period 0\n", "line 1: period takes"),
    ("period 60001\n", "line 1: period takes"),
    ("4000 0 down nan 5\n", "line 1: down needs x and y from 0 to 4095"),
    ("4000 0 down 4096 5\n", "line 1: down needs x and y"),
    ("4000 0 down 5 5 7\n", "line 1: unexpected '7'"),
    ("4000 0 down 5 5\n+10 0 up now\n", "line 2: unexpected 'now'"),
    ("4000 2 down 5 5\n", "line 1: expected finger 0 or 1"),
    ("4000 0 hover 5 5\n", "line 1: unknown action 'hover'"),
    ("40\x0000 0 down 5 5\n", "got '40\\x0000'"),
    ("4000 0 down 5 5\n", "finger 0 never lifts"),
    ("x" * 10_000_000 + " 0 down 1 1\n", "... (10000000 bytes)"),
]


@pytest.mark.parametrize("script,message", SCRIPT_CASES, ids=[c[1][:40] for c in SCRIPT_CASES])
def test_bad_scripts_name_the_line(tmp_path, script, message):
    result = sim_run(tmp_path, {}, script=script)
    assert result.status == 2, result
    one_line_from("lcd-sim", result, "LCD_SIM_SCRIPT: ")
    assert message in result.err, result
    assert not (tmp_path / "lcd-panel.png").exists()


def test_a_script_with_a_byte_order_mark_plays(tmp_path):
    result = sim_run(tmp_path, {}, script=b"\xef\xbb\xbf" + TAP.encode())
    assert result.status == 0, result
    valid_png(tmp_path / "lcd-panel.png", PANEL)


# Outputs that fail while being written: status 1, one line, and no false "panel picture in".
@pytest.mark.parametrize("env,message", [
    ({"LCD_SIM_PNG": "/dev/full"}, "LCD_SIM_PNG: cannot write /dev/full"),
    ({"LCD_SIM_PNG": "", "LCD_SIM_TIMING": "pi4:/dev/full"}, "LCD_SIM_TIMING: cannot write /dev/full"),
    ({"LCD_SIM_PNG": "", "LCD_SIM_TRACE": "/dev/full"}, "LCD_SIM_TRACE: cannot write /dev/full"),
], ids=["png", "timing", "trace"])
def test_outputs_that_fail_at_the_end_say_so_with_status_1(tmp_path, env, message):
    result = sim_run(tmp_path, env, script=TAP)
    assert result.status == 1, result
    one_line_from("lcd-sim", result, message)
    assert "panel picture in" not in result.err


def test_every_output_is_whole_at_the_end(tmp_path):
    env = {"LCD_SIM_PNG": "TMP/p.png", "LCD_SIM_DEBUG_PNG": "TMP/d.png", "LCD_SIM_TRACE": "TMP/t.txt",
           "LCD_SIM_TIMING": "pi3:TMP/timing.txt", "LCD_SIM_FRAMES": "TMP/frames/a"}
    result = sim_run(tmp_path, env, script=TAP)
    assert result.status == 0, result
    valid_png(tmp_path / "p.png", PANEL)
    valid_png(tmp_path / "d.png")
    assert (tmp_path / "timing.txt").read_text().startswith("lcd-sim: this run would take")
    assert (tmp_path / "t.txt").read_text().endswith("\n")
    frames = list((tmp_path / "frames" / "a").glob("frame-*.png"))
    assert frames and all(valid_png(f, PANEL) for f in frames)
    assert leftovers(tmp_path) == []


def test_an_unknown_setting_is_named_once_with_the_nearest(tmp_path):
    result = sim_run(tmp_path, {"LCD_SIM_CLOK": "virtual", "LCD_SIM_PNG": ""}, script=TAP)
    assert result.status == 0
    assert result.err.count("LCD_SIM_CLOK") == 1
    assert "did you mean LCD_SIM_CLOCK?" in result.err


def test_a_short_i2c_write_fails_the_transfer(tmp_path):
    result = sim_run(tmp_path, {"LCD_SIM_FAULT": "i2c-short=1", "LCD_SIM_TRACE": "TMP/t.txt", "LCD_SIM_PNG": ""},
                     script=TAP)
    assert result.status == 0, result
    first_i2c = next(line for line in (tmp_path / "t.txt").read_text().splitlines() if " i2c-" in line
                     and "setup" not in line)
    assert "result=-1" in first_i2c, first_i2c


def test_exit_when_done_waits_for_the_last_tap(tmp_path):
    result = sim_run(tmp_path, {"LCD_SIM_PNG": ""}, script=TAP, tool=GESTURES)
    assert result.status == 0, result
    assert "gesture: tap at" in result.out


def test_the_largest_accepted_values_run(tmp_path):
    """Every count at its maximum at once: the run plays and ends (sanitizer builds check the sums)."""
    env = {"LCD_SIM_FAULT": "irq-storm=1000,i2c-nack=1000000000,i2c-short=1000000000",
           "LCD_SIM_SPIDEV_BUFSIZ": "4194304", "LCD_SIM_SCALE": "8", "LCD_SIM_PNG": "TMP/p.png"}
    result = sim_run(tmp_path, env, script="period 60000\n" + TAP, cpu_s=120)
    assert result.status == 0, result
    valid_png(tmp_path / "p.png", PANEL)


def test_a_script_waits_for_its_file(tmp_path):
    """The touches after a wait, and the end of the run after them, come once the file is there."""
    gate, png = tmp_path / "go", tmp_path / "p.png"
    (tmp_path / "s.txt").write_text(f"wait {gate}\n0 0 down 85 160\n+50 0 up\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_SCRIPT=str(tmp_path / "s.txt"),
               LCD_SIM_PNG=str(png))
    child = subprocess.Popen([program(GESTURES)], env=env, cwd=tmp_path, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, preexec_fn=default_signals)
    def shows_its_screen():
        # Not the first picture: the backlight is lit, and a picture of the panel's blank memory
        # written, as the display starts, before the touch controller is reset and started; the
        # program's screen, in more than one colour, comes after both.
        if not png.exists():
            return False
        with Image.open(png) as picture:
            return picture.getcolors(1) is None

    try:
        wait_until(shows_its_screen, "showed its screen", child)
        assert child.poll() is None, child.communicate()
        gate.touch()
        out, err = child.communicate(timeout=DEADLINE_S)
    finally:
        child.kill()
    assert child.returncode == 0, err
    assert b"gesture: tap at" in out
