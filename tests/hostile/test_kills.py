"""The simulated module killed at random moments and run over its longest span: a whole picture
every time, and memory that does not grow with the time a script spans."""
import os
import random
import signal
import subprocess
import time

import pytest

from conftest import DEADLINE_S, LIMITS_APPLY, default_signals, leftovers, program, valid_png, wait_until
from test_sim import DEMO, GESTURES, PANEL, SHOWCASE, TAP

# One finger down for 31.7 years: the longest span a script may have.
LONG_SPAN = "0 0 down 1 1\n1000000000000 0 up\n"


@pytest.mark.skipif(not LIMITS_APPLY, reason="no address-space limit under sanitizers or emulation")
def test_a_long_span_script_runs_the_demo_in_little_memory(tmp_path):
    """Memory does not grow with the time a script spans: the longest one runs under 128 MiB."""
    settings = {"LCD_SIM_CLOCK": "virtual", "LCD_SIM_SCRIPT": str(tmp_path / "s.txt")}
    (tmp_path / "s.txt").write_text(LONG_SPAN)
    child = subprocess.Popen(
        [program(DEMO)], env={**{k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}, **settings},
        cwd=tmp_path, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        preexec_fn=lambda: __import__("resource").setrlimit(__import__("resource").RLIMIT_AS, (128 << 20,) * 2))
    time.sleep(3)
    assert child.poll() is None, child.stderr.read()
    child.send_signal(signal.SIGTERM)
    child.wait(timeout=DEADLINE_S)
    assert child.returncode == -signal.SIGTERM
    valid_png(tmp_path / "lcd-panel.png", PANEL)


def kill_at_random(tmp_path, tool, sig, rounds, seed):
    """Kills tool at random moments of a run; each time, what is on disk must be a whole picture."""
    rng = random.Random(seed)
    (tmp_path / "s.txt").write_text("period 5\n" + TAP.replace("+50", "+100000"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    for n in range(rounds):
        # A folder each: what an unanswered kill leaves is not the next round's.
        folder = tmp_path / f"round-{n}"
        folder.mkdir()
        png = folder / "panel.png"
        settings = {"LCD_SIM_SCRIPT": str(tmp_path / "s.txt"), "LCD_SIM_PNG": str(png),
                    "LCD_SIM_CLOCK": rng.choice(["virtual", "real"])}
        child = subprocess.Popen([program(tool)], env={**env, **settings}, cwd=folder, preexec_fn=default_signals,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        start, moment = time.monotonic(), rng.uniform(0, 1.0)
        try:
            if n % 2:
                # Every other kill comes no sooner than the first picture, so that a start-up slowed
                # down by a busy machine does not take every kill.
                wait_until(png.exists, "showed a picture", child)
            time.sleep(max(0.0, moment - (time.monotonic() - start)))
            child.send_signal(sig)
            _, err = child.communicate(timeout=DEADLINE_S)
        finally:
            child.kill()
        assert child.returncode == -sig, err
        if sig == signal.SIGKILL or (not png.exists() and not err):
            # SIGKILL cannot be answered; nor can a signal before the program's first board call,
            # when there is no simulated module yet, and no picture.
            if png.exists():
                valid_png(png, PANEL)
            continue
        # The final picture was written and said so, after whatever the program was doing.
        valid_png(png, PANEL)
        assert b"panel picture in" in err, err
        assert leftovers(folder) == []


@pytest.mark.parametrize("tool", [DEMO, SHOWCASE, GESTURES], ids=["demo", "showcase", "gestures"])
@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGKILL], ids=["term", "int", "kill"])
def test_kills_leave_a_whole_picture(tmp_path, tool, sig):
    kill_at_random(tmp_path, tool, sig, rounds=4 if os.environ.get("LCD_EMULATED") else 12,
                   seed=f"{tool}-{int(sig)}")
