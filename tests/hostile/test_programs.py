"""The programs on the simulated module given a failing bus and hostile files: the state they keep,
the bounds they hold and the words they say."""
import re
import signal
import subprocess

import pytest

from conftest import DEADLINE_S, default_signals, one_line_from, program, run, wait_until

TOUCHD = "programs/lcd-touchd/lcd-touchd"
# Two fingers down, a drag of 300 ms with a report every 10 ms, both lifted: once GATE exists.
DRAG = ("period 10\nwait GATE\n0 0 down 20 20\n+0 1 down 150 300\n+300 0 move 100 100\n+0 1 move 100 200\n"
        "+0 0 up\n+0 1 up\n")


# Transfers that fail during the drag: the register write (odd numbers) or the report's read
# (even), refused or cut short. Each says nothing about the fingers: the two contacts go on.
@pytest.mark.parametrize("fault", ["i2c-nack=10", "i2c-nack=11", "i2c-nack=30", "i2c-short=10",
                                   "i2c-short=20", "i2c-nack=10,i2c-short=12"])
def test_the_daemon_keeps_its_fingers_over_a_failed_read(tmp_path, fault):
    script, gate = tmp_path / "drag.txt", tmp_path / "go"
    script.write_text(DRAG.replace("GATE", str(gate)))
    env = {"LCD_SIM_SCRIPT": str(script), "LCD_SIM_FAULT": fault, "LCD_SIM_PNG": ""}
    printed, said = tmp_path / "out.txt", tmp_path / "err.txt"
    with open(printed, "wb") as out, open(said, "wb") as err:
        # The longest lift timeout: a failed read is what is under test, not a pause in the reports,
        # which a busy machine can stretch past the default 100 ms.
        daemon = subprocess.Popen([program(TOUCHD), "--print", "--lift-timeout", "10000"], env=env, cwd=tmp_path,
                                  preexec_fn=default_signals, stdout=out, stderr=err)
    try:
        # The drag starts once the daemon listens (it says so), and the daemon, which runs until
        # stopped, is stopped once both fingers are told lifted.
        wait_until(lambda: b"touchscreen on standard output" in said.read_bytes(), "listened", daemon)
        gate.touch()
        wait_until(lambda: printed.read_bytes().count(b"ABS_MT_TRACKING_ID -1") >= 2, "told both lifts", daemon)
        daemon.send_signal(signal.SIGINT)
        daemon.wait(timeout=DEADLINE_S)
    finally:
        daemon.kill()
    out = printed.read_bytes()
    assert daemon.returncode == 0, said.read_text()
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


def png_with_text_bombs(path, count):
    """An 8 x 8 red PNG with `count` zTXt and iTXt chunks, each inflating to nearly 8 MB."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    bomb = zlib.compress(b"\0" * ((8 << 20) - 64), 9)
    rows = b"".join(b"\0" + b"\xff\0\0" * 8 for _ in range(8))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
                     + (chunk(b"zTXt", b"k\0\0" + bomb) + chunk(b"iTXt", b"k\0\1\0\0\0" + bomb)) * count
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def test_png_text_is_not_inflated(tmp_path):
    # 15 MB of text chunks that inflate to 14 GB: unbounded, the run would outlast its processor time.
    bombs = tmp_path / "bombs.png"
    png_with_text_bombs(bombs, 900)
    result = run([program(VIEW), "--run-for", "1", str(bombs)],
                 env=dict(SIM, LCD_SIM_PNG=str(tmp_path / "panel.png")), cwd=tmp_path, cpu_s=30)
    assert result.status == 0, result
    from PIL import Image
    with Image.open(tmp_path / "panel.png") as panel:
        assert panel.convert("RGB").getpixel((86, 160)) == (255, 0, 0)


def fifo(tmp_path, name="pipe"):
    import os
    path = tmp_path / name
    os.mkfifo(path)
    return str(path)


# Outside files that a program reads whole: a device that never ends, a FIFO nobody writes to, a
# folder. Each gives one line with the reason and a failure status, well before the timeout.
@pytest.mark.parametrize("tool,args,status,message", [
    (VIEW, ["FIFO"], 1, "a pipe, not a file"),
    (VIEW, ["/dev/zero"], 1, "file larger than"),
    ("programs/lcd-panel-firmware/lcd-panel-firmware", ["--check", "/dev/zero"], 1, "is larger than 1 MiB"),
    ("programs/lcd-panel-firmware/lcd-panel-firmware", ["--check", "FIFO"], 1, "gave nothing for 2 s"),
    ("programs/lcd-panel-firmware/lcd-panel-firmware", ["--check", "/etc"], 1, "Is a directory"),
    (DASHBOARD, ["--config", "/dev/zero"], 2, "is longer than 1048576 bytes"),
    (DASHBOARD, ["--config", "FIFO"], 2, "gave nothing for 2 s"),
    (DASHBOARD, ["--config", "/etc"], 2, "/etc:1:1: Is a directory"),
], ids=["view-fifo", "view-zero", "check-zero", "check-fifo", "check-folder", "config-zero", "config-fifo",
        "config-folder"])
def test_outside_files_are_read_within_a_bound(tmp_path, tool, args, status, message):
    argv = [program(tool)] + [fifo(tmp_path) if a == "FIFO" else a for a in args]
    result = run(argv, env=SIM, cwd=tmp_path, cpu_s=20, memory_mb=512)
    assert result.status == status, result
    assert message in result.err, result


# Times that do not exist are refused, not moved on to one that does.
@pytest.mark.parametrize("time,message", [
    ("2026-13-45T99:99:99", "has month 13, not 1 to 12"),
    ("2026-02-29T10:00:00", "is not a date: that month has no day 29"),
    ("2026-04-31T10:00:00", "that month has no day 31"),
    ("2026-12-21T24:00:00", "has hour 24"),
    ("2026-12-21T23:60:00", "has minute 60"),
    ("2026-12-21T23:59:60", "has second 60"),
    ("2026-12-21T23:59:5", "takes YYYY-MM-DDTHH:MM:SS"),
    ("2026-12-21 23:59:59", "takes YYYY-MM-DDTHH:MM:SS"),
    ("+026-12-21T23:59:59", "takes YYYY-MM-DDTHH:MM:SS"),
    ("2026-1-021T23:59:59", "takes YYYY-MM-DDTHH:MM:SS"),
    ("1969-12-31T23:59:59", "has year 1969"),
])
def test_dashboard_time_is_a_real_time(tmp_path, time, message):
    result = run([program(DASHBOARD), "--time", time, "--run-for", "1"], env=SIM, cwd=tmp_path)
    assert result.status == 2, result
    one_line_from("lcd-dashboard", result, "--time ")
    assert message in result.err, result


def test_half_characters_are_never_printed(tmp_path):
    result = run([program("programs/lcd-panel-firmware/lcd-panel-firmware"), "--name", "caf\u00e9",
                  "--output", str(tmp_path / "x.bin")], cwd=tmp_path)
    assert result.status == 2, result
    one_line_from("lcd-panel-firmware", result, "holds '\u00e9'")


FIRMWARE = "programs/lcd-panel-firmware/lcd-panel-firmware"


# The kernel loads <compatible>.bin: the compatible printed is always the name of the file written.
@pytest.mark.parametrize("args,written,compatible", [
    (["--rotate", "90", "--output", "OUT/panel-90.bin"], "panel-90.bin", "panel-90"),
    (["--rotate", "90", "--output", "OUT"], "touchlcd-90.bin", "touchlcd-90"),
    (["--name", "mine", "--output", "OUT/mine.bin"], "mine.bin", "mine"),
    (["--name", "mine", "--output", "OUT"], "mine.bin", "mine"),
])
def test_the_compatible_is_the_file_name(tmp_path, args, written, compatible):
    result = run([program(FIRMWARE)] + [a.replace("OUT", str(tmp_path)) for a in args], cwd=tmp_path)
    assert result.status == 0, result
    assert (tmp_path / written).is_file()
    assert f"dtparam=compatible={compatible}\\0panel-mipi-dbi-spi" in result.out
    assert f"/lib/firmware/{compatible}.bin" in result.out


@pytest.mark.parametrize("args,message", [
    (["--name", "other", "--output", "OUT/panel.bin"], "disagree: the kernel would look for 'other.bin'"),
    (["--output", "OUT/panel.txt"], "must end in .bin"),
    (["--output", "OUT/.bin"], "the name is empty"),
])
def test_a_file_the_kernel_would_not_find_is_refused(tmp_path, args, message):
    result = run([program(FIRMWARE)] + [a.replace("OUT", str(tmp_path)) for a in args], cwd=tmp_path)
    assert result.status == 2, result
    one_line_from("lcd-panel-firmware", result, message)
    assert list(tmp_path.iterdir()) == []


def test_a_slideshow_without_loop_ends_at_a_file_it_cannot_show(tmp_path, picture):
    bad = tmp_path / "bad.png"
    bad.write_bytes(b"not a picture")
    # --run-for is the backstop: going round to the first file would run until it.
    result = run([program(VIEW), "--interval", "1", "--run-for", "600", str(picture), str(bad)], env=SIM,
                 cwd=tmp_path, cpu_s=30)
    assert result.status == 1, result
    assert "bad.png: not a PNG, JPEG" in result.err


def panel_share(path, colour, tolerance=40):
    from PIL import Image
    with Image.open(path) as panel:
        pixels = list(panel.convert("RGB").getdata())
    near = [p for p in pixels if all(abs(a - b) <= tolerance for a, b in zip(p, colour))]
    return len(near) / len(pixels)


# A wide picture is shown across the panel by default, as a strip with --no-turn.
@pytest.mark.parametrize("args,least,most", [([], 0.9, 1.0), (["--no-turn"], 0.2, 0.35)],
                         ids=["turned", "no-turn"])
def test_a_wide_picture_turns_to_fill_the_panel(tmp_path, args, least, most):
    from PIL import Image
    wide = tmp_path / "wide.png"
    Image.new("RGB", (400, 200), (0, 0, 255)).save(wide)
    result = run([program(VIEW), "--run-for", "1"] + args + [str(wide)],
                 env=dict(SIM, LCD_SIM_PNG=str(tmp_path / "panel.png")), cwd=tmp_path)
    assert result.status == 0, result
    assert least <= panel_share(tmp_path / "panel.png", (0, 0, 255)) <= most


@pytest.mark.parametrize("suffix", ["jpg", "png"])
def test_a_phone_photo_stands_upright(tmp_path, suffix):
    """Stored 400 x 300 with EXIF orientation 6, as a phone held upright saves it: red on the left."""
    from PIL import Image
    photo = Image.new("RGB", (400, 300), (0, 0, 255))
    photo.paste((255, 0, 0), (0, 0, 200, 300))
    exif = Image.Exif()
    exif[0x0112] = 6
    path = tmp_path / f"phone.{suffix}"
    photo.save(path, exif=exif, **({"quality": 95} if suffix == "jpg" else {}))
    result = run([program(VIEW), "--run-for", "1", str(path)],
                 env=dict(SIM, LCD_SIM_PNG=str(tmp_path / "panel.png")), cwd=tmp_path)
    assert result.status == 0, result
    with Image.open(tmp_path / "panel.png") as panel:
        shown = panel.convert("RGB")
        top, bottom = shown.getpixel((86, 100)), shown.getpixel((86, 220))
    # Upright the photo is 300 x 400, its left half on top: it fits the panel's width, not turned.
    assert top[0] > 200 and top[2] < 60, top
    assert bottom[2] > 200 and bottom[0] < 60, bottom
    assert panel_share(tmp_path / "panel.png", (0, 0, 0), 10) < 0.35


def test_library_lines_quote_control_bytes_and_half_characters(tmp_path):
    bad = bytes(tmp_path) + b"/evil\x1b[2J\x07\xc3.png"   # half a character: a lead byte alone
    with open(bad, "wb") as f:
        f.write(b"not a picture")
    result = run([program(VIEW), "--run-for", "1", bad], env=SIM, cwd=tmp_path)
    assert result.status == 1, result
    line = next(line for line in result.err.splitlines() if "GUI_ReadImage" in line)
    assert "evil\\x1B[2J\\x07\\xC3.png" in line, line
    assert "\x1b" not in result.err and "\x07" not in result.err
