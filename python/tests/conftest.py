"""Fixtures: the C library's own drawing of a command list, and runs on the simulated module."""

import os
import subprocess
import sys
import textwrap

import numpy
import pytest


@pytest.fixture
def reference(tmp_path):
    """Draws commands with the C library; returns the cells as the plain RGB565 values."""
    program = os.environ.get("TOUCHLCD_PAINT_REFERENCE")
    if not program:
        pytest.fail("TOUCHLCD_PAINT_REFERENCE names the reference program (set by ctest)")

    def draw(canvas_line, commands, shape):
        cells = tmp_path / "cells"
        subprocess.run([program, str(cells)], input="\n".join([canvas_line, *commands]) + "\n",
                       text=True, check=True, capture_output=True)
        stored = numpy.fromfile(cells, dtype="=u2").reshape(shape)
        # Cells hold the value with its bytes exchanged, as the panel's byte stream.
        return stored.byteswap() if sys.byteorder == "little" else stored
    return draw


@pytest.fixture
def simulate(tmp_path):
    """Runs a Python snippet on the simulated module (virtual clock) in a fresh interpreter.

    Returns the finished process; the panel picture is tmp_path / "panel.png".
    """
    def run(code, script=None, **settings):
        env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_PNG=str(tmp_path / "panel.png"))
        if script is not None:
            path = tmp_path / "touch.script"
            path.write_text(textwrap.dedent(script))
            env["LCD_SIM_SCRIPT"] = str(path)
        env.update(settings)
        return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env,
                              capture_output=True, text=True, timeout=120)
    return run
