"""The programs on the simulated module given a failing bus and hostile files: the state they keep,
the bounds they hold and the words they say."""
import re
import subprocess

import pytest

from conftest import program, run

TOUCHD = "programs/lcd-touchd/lcd-touchd"
# Two fingers down, a drag of 300 ms with a report every 10 ms, both lifted.
DRAG = ("period 10\n500 0 down 20 20\n+0 1 down 150 300\n+300 0 move 100 100\n+0 1 move 100 200\n"
        "+0 0 up\n+0 1 up\n")


# Transfers that fail during the drag: the register write (odd numbers) or the report's read
# (even), refused or cut short. Each says nothing about the fingers: the two contacts go on.
@pytest.mark.parametrize("fault", ["i2c-nack=10", "i2c-nack=11", "i2c-nack=30", "i2c-short=10",
                                   "i2c-short=20", "i2c-nack=10,i2c-short=12"])
def test_the_daemon_keeps_its_fingers_over_a_failed_read(tmp_path, fault):
    script = tmp_path / "drag.txt"
    script.write_text(DRAG)
    env = {"LCD_SIM_SCRIPT": str(script), "LCD_SIM_FAULT": fault, "LCD_SIM_PNG": ""}
    daemon = subprocess.Popen([program(TOUCHD), "--print"], env=env, cwd=tmp_path,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = daemon.communicate(timeout=2)
    except subprocess.TimeoutExpired:
        daemon.send_signal(subprocess.signal.SIGINT)
        out, err = daemon.communicate(timeout=10)
    assert daemon.returncode == 0, err
    ids = [int(n) for n in re.findall(rb"ABS_MT_TRACKING_ID (-?\d+)", out)]
    assert sorted(set(ids) - {-1}) == [0, 1], out[-2000:]
    assert ids.count(-1) == 2


VIEW = "programs/lcd-view/lcd-view"
DASHBOARD = "programs/lcd-dashboard/lcd-dashboard"
SIM = {"LCD_SIM_CLOCK": "virtual", "LCD_SIM_PNG": ""}


@pytest.fixture
def picture(tmp_path):
    from PIL import Image
    path = tmp_path / "red.png"
    Image.new("RGB", (8, 8), "red").save(path)
    return path


# A touch controller that never answers: the program shows on, and says once why touch is off.
@pytest.mark.parametrize("tool,args", [(VIEW, ["--run-for", "1", "PICTURE"]),
                                       (DASHBOARD, ["--run-for", "1", "--root", "/"])],
                         ids=["view", "dashboard"])
def test_a_silent_touch_controller_is_told(tmp_path, picture, tool, args):
    argv = [program(tool)] + [str(picture) if a == "PICTURE" else a for a in args]
    result = run(argv, env=dict(SIM, LCD_SIM_FAULT="i2c-nack"), cwd=tmp_path)
    assert result.status == 0, result
    lines = [line for line in result.err.splitlines() if not line.startswith("lcd-sim:")]
    assert lines == [tool.rsplit("/", 1)[1] + ": the touch controller does not answer at I2C address 0x63, "
                     "touch is off: check the module's seating and the wiring"], result
