"""The touch UI examples in C and in Python, driven by the same touch script on the simulated
module, leave the same panel."""

import os
import subprocess
import sys

import pytest

import touchlcd

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
# The package runs from the build folder (build/python/touchlcd): the C examples are beside it.
BUILD = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(touchlcd.__file__))))


def panel_after(tmp_path, name, command):
    panel = tmp_path / f"{name}.png"
    env = dict(os.environ, LCD_SIM_CLOCK="virtual", LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_PNG=str(panel),
               LCD_SIM_SCRIPT=os.path.join(ROOT, "examples", "ui", "scripts", f"{name.split('-')[0]}.script"))
    run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    return panel.read_bytes()


@pytest.mark.parametrize("example", ["settings", "thermostat", "long_list", "media"])
def test_c_and_python_examples_show_the_same_panel(tmp_path, example):
    program = os.path.join(BUILD, "examples", f"ui-{example}")
    assert os.path.exists(program), f"the C example {program} is built with the package"
    from_c = panel_after(tmp_path, f"{example}-c", [program])
    from_python = panel_after(tmp_path, f"{example}-python",
                              [sys.executable, os.path.join(ROOT, "examples", "python", f"ui_{example}.py")])
    assert from_c == from_python
