"""Display and Touch on the simulated module, each run in a fresh interpreter."""

import json
import os
import signal
import subprocess
import sys
import textwrap
import time

import numpy
import pytest
from PIL import Image

DRAW_AND_SHOW = """
    import touchlcd
    canvas = touchlcd.Canvas()
    canvas.clear(touchlcd.BLUE)
    canvas.rectangle(10, 20, 100, 200, (250, 120, 30), fill=True)
    canvas.text(5, 250, "show", font=touchlcd.fonts.FONT24, color=touchlcd.WHITE)
    canvas.to_image().save("{expected}")
    with touchlcd.Display() as display:
        display.show({picture})
"""


def panel_and_expected(tmp_path):
    panel = numpy.asarray(Image.open(tmp_path / "panel.png").convert("RGB"))
    expected = numpy.asarray(Image.open(tmp_path / "expected.png"))
    return panel, expected


def test_show_puts_the_canvas_on_the_panel(simulate, tmp_path):
    expected = tmp_path / "expected.png"
    for picture in ("canvas", "canvas.to_image()", "numpy.asarray(canvas.to_image())"):
        code = "import numpy\n" + textwrap.dedent(DRAW_AND_SHOW).format(
            expected=expected, picture=picture)
        run = simulate(code)
        assert run.returncode == 0, run.stderr
        assert run.stdout == "", "set-up lines of the library reached the Python user"
        panel, wanted = panel_and_expected(tmp_path)
        assert panel.shape == (320, 172, 3)
        assert numpy.array_equal(panel >> 3, wanted >> 3), picture


@pytest.mark.parametrize("fault,reason", [
    ("setup", "(cannot reach the GPIO pins: run as root, or as a user in the gpio group)"),
    ("no-gpio", "(cannot reach the GPIO pins: run as root, or as a user in the gpio group)"),
    ("gpiomem", "(the backlight's hardware PWM needs /dev/mem, which wiringPi opens only as "
                "root: run as root)"),
    ("no-spi", "(cannot open SPI channel 0: No such file or directory)"),
    ("no-i2c", "(cannot open the I2C device 0x63: No such file or directory)"),
])
def test_setup_failure_raises_device_error(simulate, fault, reason):
    run = simulate("""
        import touchlcd
        try:
            with touchlcd.Display():
                pass
        except touchlcd.DeviceError as error:
            print("DeviceError:", error)
        print("the interpreter goes on")
    """, LCD_SIM_FAULT=fault)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        f"DeviceError: the board library could not be set up {reason}", "the interpreter goes on"]


def test_other_threads_output_is_kept_while_a_display_opens(simulate):
    # The library's set-up lines are kept from the user; what another thread prints meanwhile is
    # not. The real clock makes the set-up's delays take their time, so the thread prints during
    # it.
    run = simulate("""
        import threading, time, touchlcd
        opened = threading.Event()
        printed = []
        def chatter():
            while not opened.is_set():
                print("line", len(printed), flush=True)
                printed.append(1)
                time.sleep(0.001)
        thread = threading.Thread(target=chatter)
        thread.start()
        with touchlcd.Display():
            opened.set()
        thread.join()
        print("printed", len(printed))
    """, LCD_SIM_CLOCK="real")
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    count = int(lines[-1].split()[1])
    assert count > 10, "the thread printed nothing while the display opened"
    assert lines == [f"line {i}" for i in range(count)] + [f"printed {count}"]


def test_show_refuses_what_is_not_a_picture(simulate):
    run = simulate("""
        import numpy, touchlcd
        with touchlcd.Display() as display:
            for picture in ("panel.png", None, numpy.zeros((10, 10), numpy.uint16)):
                try:
                    display.show(picture)
                except (TypeError, ValueError) as error:
                    print(type(error).__name__, error)
    """)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "TypeError the panel shows a Canvas, a Pillow image or a numpy array, not str",
        "TypeError the panel shows a Canvas, a Pillow image or a numpy array, not NoneType",
        "ValueError the panel shows 172 x 320 pictures, not (10, 10)"]


def test_backlight_level_reaches_the_pwm(simulate, tmp_path):
    trace = tmp_path / "trace"
    run = simulate("""
        import touchlcd
        with touchlcd.Display() as display:
            display.backlight = 0.25
            try:
                display.backlight = 1.5
            except ValueError as error:
                print(error)
    """, LCD_SIM_TRACE=str(trace))
    assert run.returncode == 0, run.stderr
    assert run.stdout == "backlight 1.5 is outside 0.0 to 1.0\n"
    pwm = [line.split()[-1] for line in trace.read_text().splitlines() if " pwm " in line]
    assert pwm == ["value=512", "value=256"]


EVENTS = """
    import json, touchlcd
    canvas = touchlcd.Canvas(rotate={rotate})
    with touchlcd.Touch(canvas) as touch:
        for event in touch.events(timeout=5.0):
            print(json.dumps(event))
"""


def events_of(simulate, script, rotate=0, **settings):
    run = simulate(EVENTS.format(rotate=rotate), script=script, **settings)
    assert run.returncode == 0, run.stderr
    return [tuple(json.loads(line)) for line in run.stdout.splitlines()]


def test_one_finger_down_move_up_and_tap(simulate):
    events = events_of(simulate, """
        4500 0 down 100 50
        +30  0 move 100 60
        +20  0 up
    """)
    # Panel column = 171 - touch x; the move is reported every 10 ms of the script's period.
    assert events == [("down", 71, 50, 0), ("move", 71, 53, 0), ("move", 71, 57, 0),
                      ("move", 71, 60, 0), ("up", 71, 60, 0), ("tap", 71, 50, None)]


def test_two_fingers_and_a_swipe_at_rotation_90(simulate):
    events = events_of(simulate, """
        4500 0 down 150 300
        +200 0 move 150 100
        +0   0 up
        +400 0 down 20 20
        +0   1 down 60 60
        +50  1 up
        +0   0 up
    """, rotate=90)
    # At rotation 90 the panel's rows run along the logical x: the finger goes left.
    assert [e for e in events if e[0] != "move"] == [
        ("down", 300, 150, 0), ("swipe_left", 300, 150, None), ("up", 110, 150, 0),
        ("down", 20, 20, 0), ("down", 60, 60, 1), ("up", 20, 20, 0), ("up", 60, 60, 1)]


def test_two_fingers_keep_their_numbers_when_the_first_lifts_first(simulate):
    events = events_of(simulate, """
        4500 0 down 20 20
        +0   1 down 150 300
        +200 0 move 20 40
        +0   1 move 150 280
        +100 0 up
        +100 1 move 150 260
        +100 1 move 150 240
        +50  1 up
    """)
    fingers = [e for e in events if e[0] in ("down", "move", "up")]
    # Touch x is mirrored onto the panel: 171 - x.
    assert [e for e in fingers if e[0] != "move"] == [
        ("down", 151, 20, 0), ("down", 21, 300, 1), ("up", 151, 40, 0), ("up", 21, 240, 1)]
    assert all(e[3] == 0 for e in fingers if e[1] == 151), events   # finger 0 stays at its x
    assert all(e[3] == 1 for e in fingers if e[1] == 21), events    # and finger 1 at its own
    assert ("move", 21, 260, 1) in fingers


def test_a_lost_release_still_lifts(simulate):
    events = events_of(simulate, """
        4500 0 down 40 40
        +100 0 up
    """, LCD_SIM_FAULT="lost-release")
    assert events[0][0] == "down" and ("up", 131, 40, 0) in events


@pytest.mark.parametrize("fault", ["i2c-short=20", "i2c-short=40", "i2c-nack=20,i2c-short=30"])
def test_a_failed_read_keeps_the_fingers(simulate, fault):
    """A report cut short or refused is no report: no phantom point, no finger lifted early."""
    events = events_of(simulate, """
        4500 0 down 20 20
        +0   1 down 150 300
        +300 0 move 100 100
        +0   1 move 100 200
        +0   0 up
        +0   1 up
    """, LCD_SIM_FAULT=fault)
    fingers = [e for e in events if e[0] in ("down", "up")]
    assert [e[0] for e in fingers] == ["down", "down", "up", "up"], events
    assert all((e[1], e[2]) != (171, 0) for e in events), events


def test_touch_read_follows_the_finger(simulate):
    run = simulate("""
        import touchlcd, touchlcd._touchlcd as native
        with touchlcd.Touch() as touch:
            seen = []
            for _ in range(700):
                points = touch.read()
                if points and points not in seen:
                    seen.append(points)
                native._delay_ms(10)
            print(seen[:1])
    """, script="""
        4500 0 down 10 20
        +100 0 up
    """)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "[[(161, 20)]]"


def test_show_sends_only_what_changed_and_present_lands(simulate, tmp_path):
    run = simulate("""
        import numpy, touchlcd
        canvas = touchlcd.Canvas()
        with touchlcd.Display() as display:
            print(display.show(canvas))            # the panel's picture unknown: all of it
            numpy.asarray(canvas)[60:65, 50:55] = touchlcd.RED
            print(display.show(canvas))            # the 5 x 5 square only
            print(display.show(canvas))            # nothing
            canvas.clear(touchlcd.GREEN)
            display.present(canvas)
            canvas.clear(touchlcd.BLUE)            # the presented frame was copied
            display.wait()
            try:
                display.show(numpy.zeros((10, 10, 3), numpy.uint8))
            except ValueError as error:
                print(error)
    """)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "110080", "50", "0", "the panel shows 172 x 320 pictures, not (10, 10)"]
    panel = numpy.asarray(Image.open(tmp_path / "panel.png").convert("RGB"))
    assert (panel == (0, 255, 0)).all()


def test_ctrl_c_stops_the_event_iterator(tmp_path):
    script = tmp_path / "touch.script"
    script.write_text("600000 0 down 10 10\n+10 0 up\n")  # long after the test
    env = dict(os.environ, LCD_SIM_SCRIPT=str(script), LCD_SIM_PNG="")
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent("""
        import touchlcd
        with touchlcd.Touch() as touch:
            try:
                print("ready", flush=True)
                for event in touch.events():
                    pass
            except KeyboardInterrupt:
                print("stopped")
    """)], env=env, stdout=subprocess.PIPE, text=True,
        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))  # a background job ignores it
    assert child.stdout.readline() == "ready\n"
    # Interrupted once its main thread sleeps: in the iterator, the only wait after "ready".
    stat = f"/proc/{child.pid}/stat"
    end = time.time() + 300
    while open(stat).read().rsplit(")", 1)[1].split()[0] != "S" and time.time() < end:
        time.sleep(0.01)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=30)
    assert out == "stopped\n" and child.returncode == 0


def test_threads_draw_and_show_one_canvas_without_torn_frames(simulate):
    # One thread turns the whole canvas red and blue in turn while two others show it: each show
    # sends a whole frame or nothing, never a frame caught half drawn.
    run = simulate("""
        import threading
        import touchlcd
        canvas = touchlcd.Canvas()
        sent, stop = [], threading.Event()
        def draw():
            while not stop.is_set():
                for colour in (touchlcd.RED, touchlcd.BLUE):
                    canvas.clear(colour)
        def show(display):
            for _ in range(40):
                sent.append(display.show(canvas))
                display.present(canvas)
        with touchlcd.Display() as display:
            drawer = threading.Thread(target=draw)
            drawer.start()
            showers = [threading.Thread(target=show, args=(display,)) for _ in range(2)]
            for t in showers:
                t.start()
            for t in showers:
                t.join()
            stop.set()
            drawer.join()
            display.wait()
        print(sorted(set(sent)))
    """)
    assert run.returncode == 0, run.stderr
    counts = eval(run.stdout)
    assert set(counts) <= {0, 2 * 172 * 320} and 2 * 172 * 320 in counts, counts
