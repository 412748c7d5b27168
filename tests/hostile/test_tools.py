"""The picture tools given hostile arguments and outputs: a clear refusal, or a whole file."""
import os
import signal
import subprocess
import random
import struct
import time
import zlib

import pytest

from conftest import leftovers, one_line_from, program, run, valid_png

FONTSHEET = "tools/fontgen/lcd_fontsheet"
ICONSHEET = "tools/icongen/lcd_iconsheet"
ICONGEN = "tools/icongen/lcd_icongen"
IMG2C = "tools/img2c/img2c"
SHAPES = "tools/canvas_png/shape-gallery"
TEXT = "tools/text_gallery/text-gallery"
FONTGEN = "tools/fontgen/lcd_fontgen"
UFONTGEN = "tools/fontgen/lcd_ufontgen"


def png_claiming(width, height):
    """A short PNG whose header claims width x height, with a few bytes of pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 8))
            + chunk(b"IEND", b""))


@pytest.fixture
def icon_png(tmp_path):
    path = tmp_path / "icon.png"
    assert run([program(ICONSHEET), str(path)]).status == 0
    return path


# Refusals at the command line: (tool, arguments after it, message). Every one is status 2, one
# line, and leaves no file at OUT.
USAGE_CASES = [
    (FONTSHEET, ["OUT", "42"], "from 1 to 8, not '42'"),
    (FONTSHEET, ["OUT", "30"], "from 1 to 8"),
    (FONTSHEET, ["OUT", "0"], "from 1 to 8"),
    (FONTSHEET, ["OUT", "2.5"], "not '2.5'"),
    (FONTSHEET, ["OUT", "2 "], "not '2 '"),
    (FONTSHEET, ["OUT", "+2"], "not '+2'"),
    (FONTSHEET, ["OUT", "99999999999999999999999"], "from 1 to 8"),
    (FONTSHEET, ["OUT", "1", "Font99"], "no font named 'Font99'"),
    (FONTSHEET, [], "no output file given"),
    (FONTSHEET, ["-x", "OUT"], "unknown option '-x'"),
    (ICONSHEET, ["OUT", "0"], "from 1 to 8, not '0'"),
    (ICONSHEET, ["OUT", "1000"], "from 1 to 8"),
    (ICONSHEET, ["OUT", "-3"], "not '-3'"),
    (ICONSHEET, ["OUT", "1", "2"], "too many arguments"),
    (ICONGEN, ["--bogus"], "unknown option '--bogus'"),
    (IMG2C, ["ICON", "int"], "'int' is a C or C++ keyword"),
    (IMG2C, ["ICON", "for"], "keyword"),
    (IMG2C, ["ICON", "class"], "keyword"),
    (IMG2C, ["ICON", "and_eq"], "keyword"),
    (IMG2C, ["ICON", "main"], "keyword"),
    (IMG2C, ["ICON", "uint16_t"], "<stdint.h>"),
    (IMG2C, ["ICON", "UINT8_MAX"], "<stdint.h>"),
    (IMG2C, ["ICON", "__x"], "reserved"),
    (IMG2C, ["ICON", "a\x01b"], "'a\\x01b' is not a C identifier"),
    (IMG2C, ["ICON", "a" * 201], "longer than 200"),
    (IMG2C, ["ICON"], "INPUT and NAME are needed"),
    (IMG2C, ["-o"], "-o needs a value"),
    (SHAPES, ["-x"], "unknown option '-x'"),
    (SHAPES, [], "no folder given"),
    (TEXT, ["a", "b"], "too many arguments"),
    ("tools/text_gallery/unicode-gallery", ["--bogus"], "unknown option '--bogus'"),
    (FONTGEN, ["--bogus", "x"], "unknown option '--bogus'"),
    (FONTGEN, ["--out"], "--out needs a value"),
    (UFONTGEN, ["--font", "x.ttf", "--size", " 12", "--bpp", "4", "--name", "F"], "not ' 12'"),
    (UFONTGEN, ["--font", "x.ttf", "--size", "+12", "--bpp", "4", "--name", "F"], "not '+12'"),
    (UFONTGEN, ["--font", "x.ttf", "--size", "99999999999", "--bpp", "4", "--name", "F"], "from 0 to 65535"),
    (UFONTGEN, ["--font", "x.ttf", "--size", "12", "--bpp", "4x", "--name", "F"], "not '4x'"),
]


@pytest.mark.parametrize("tool,args,message", USAGE_CASES,
                         ids=[f"{t.split('/')[-1]}-{'_'.join(a)[:30]}" for t, a, _ in USAGE_CASES])
def test_usage_errors_are_one_line_and_status_2(tmp_path, icon_png, tool, args, message):
    out = tmp_path / "out.png"
    argv = [program(tool)] + [str(out) if a == "OUT" else str(icon_png) if a == "ICON" else a for a in args]
    if tool == IMG2C:
        argv[1:1] = ["-o", str(out)] if args != ["-o"] else []
    result = run(argv)
    assert result.status == 2, result
    one_line_from(os.path.basename(tool), result, message)
    assert not out.exists()
    assert result.out == ""


@pytest.mark.parametrize("tool", [FONTSHEET, ICONSHEET, ICONGEN, IMG2C, SHAPES, TEXT, FONTGEN, UFONTGEN,
                                  "tools/image_gallery/image-gallery", "tools/text_gallery/unicode-gallery"])
def test_help_is_status_0_and_makes_nothing(tmp_path, tool):
    for flag in ("--help", "-h"):
        result = run([program(tool), flag], cpu_s=20, cwd=tmp_path)
        assert result.status == 0, result
        assert result.out.startswith("usage: " + os.path.basename(tool)), result.out
        assert result.err == ""
    assert list(tmp_path.iterdir()) == []


# Outputs that cannot be written: (where, status, message). Found at the start where they can
# be (status 2); a device that fails on writing says so with status 1.
OUTPUT_CASES = [
    ("FOLDER", 2, "is a folder"),
    ("FOLDER/missing/x.png", 2, "No such file or directory"),
    ("FILE/x.png", 2, "is not a folder"),
    ("/proc/version/x.png", 2, "is not a folder"),
    ("/dev/full", 1, "No space left on device"),
]


@pytest.mark.parametrize("where,status,message", OUTPUT_CASES, ids=[c[0] for c in OUTPUT_CASES])
@pytest.mark.parametrize("tool", [FONTSHEET, ICONSHEET, IMG2C])
def test_unwritable_outputs_are_reported_never_written(tmp_path, icon_png, tool, where, status, message):
    (tmp_path / "FILE").write_text("x")
    target = where.replace("FOLDER", str(tmp_path)).replace("FILE", str(tmp_path / "FILE"))
    argv = [program(tool), target]
    if tool == IMG2C:
        argv = [program(tool), "-o", target, str(icon_png), "gImage_x"]
    result = run(argv)
    assert result.status == status, result
    one_line_from(os.path.basename(tool), result, message)
    assert leftovers(tmp_path) == []


def test_galleries_refuse_a_file_as_their_folder(tmp_path):
    (tmp_path / "file").write_text("x")
    for tool in (SHAPES, TEXT):
        result = run([program(tool), str(tmp_path / "file")])
        assert result.status == 2, result
        one_line_from(os.path.basename(tool), result, "cannot write into")


def test_galleries_write_every_picture(tmp_path):
    assert run([program(SHAPES), str(tmp_path / "s")]).status == 0
    assert len(list((tmp_path / "s").glob("*.png"))) == 18
    assert run([program(TEXT), str(tmp_path / "t")]).status == 0
    for name in ("text_gallery.png", "text_gallery_x3.png"):
        valid_png(tmp_path / "t" / name)
    assert leftovers(tmp_path / "s") == [] and leftovers(tmp_path / "t") == []


def test_sheets_at_their_largest_scale_are_whole(tmp_path):
    assert run([program(FONTSHEET), str(tmp_path / "f.png"), "8"]).status == 0
    assert valid_png(tmp_path / "f.png").size == (524 * 8, 1587 * 8)
    assert run([program(ICONSHEET), str(tmp_path / "i.png"), "8"]).status == 0
    assert valid_png(tmp_path / "i.png").size == (490 * 8, 330 * 8)


IMG2C_INPUT_CASES = [
    ("huge.png", png_claiming(30000, 30000), "30000 x 30000 pixels is too big"),
    ("wide.png", png_claiming(4097, 1025), "at most 4194304 pixels"),
    ("bom.png", b"\xef\xbb\xbf" + png_claiming(2, 2), "not a PNG or BMP image"),
    ("huge.bmp", b"BM" + b"\0" * 12 + struct.pack("<IiiHH", 40, 30000, 30000, 1, 24) + b"\0" * 24,
     "is too big"),
]


@pytest.mark.parametrize("name,data,message", IMG2C_INPUT_CASES, ids=[c[0] for c in IMG2C_INPUT_CASES])
def test_img2c_refuses_a_declared_size_before_allocating(tmp_path, name, data, message):
    (tmp_path / name).write_bytes(data)
    result = run([program(IMG2C), "-o", str(tmp_path / "out.c"), str(tmp_path / name), "pic"], memory_mb=256)
    assert result.status == 1, result
    one_line_from("img2c", result, message)
    assert not (tmp_path / "out.c").exists()


def test_img2c_reports_a_full_standard_output(icon_png):
    with open("/dev/full", "wb") as full:
        result = run([program(IMG2C), str(icon_png), "pic"], stdout=full)
    assert result.status == 1, result
    one_line_from("img2c", result, "cannot write to standard output")


def test_img2c_shortens_a_long_path_in_its_message(tmp_path):
    result = run([program(IMG2C), str(tmp_path / ("n" * 100000)), "pic"])
    assert result.status == 1
    one_line_from("img2c", result, "(100")


def test_img2c_source_replaces_the_old_one_whole(tmp_path, icon_png):
    out = tmp_path / "out.c"
    out.write_text("old")
    assert run([program(IMG2C), "-o", str(out), str(icon_png), "pic"]).status == 0
    assert out.read_text().rstrip().endswith("#endif")
    assert run([program(IMG2C), "-o", str(out), str(tmp_path / "missing.png"), "pic"]).status == 1
    assert out.read_text().rstrip().endswith("#endif")


def test_killed_sheet_leaves_the_old_picture_or_the_new_one(tmp_path):
    """A kill at any moment of writing leaves a whole PNG: the one before, or the new one."""
    out = tmp_path / "sheet.png"
    assert run([program(FONTSHEET), str(out), "1"]).status == 0
    rng = random.Random(19)
    for _ in range(15):
        child = subprocess.Popen([program(FONTSHEET), str(out), str(rng.choice([1, 4]))],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, 0.4))
        child.send_signal(signal.SIGKILL)
        child.wait()
        assert valid_png(out).size in ((524, 1587), (524 * 4, 1587 * 4))


def installable_programs():
    """Every lcd-... command the build made, so that one added later is held to the same rules."""
    from conftest import BUILD
    found = sorted(p for p in (BUILD / "programs").glob("*/lcd-*") if p.is_file() and os.access(p, os.X_OK))
    return [str(p.relative_to(BUILD)) for p in found]


@pytest.mark.parametrize("tool", installable_programs() or [pytest.param("", marks=pytest.mark.skip)])
def test_programs_take_help_and_refuse_unknown_options_with_status_2(tool):
    result = run([program(tool), "--help"], cpu_s=20)
    assert result.status == 0, result
    assert result.out.strip(), "--help prints nothing"
    result = run([program(tool), "--no-such-option-\x01"], cpu_s=20)
    assert result.status == 2, result
    one_line_from(os.path.basename(tool), result, "")
    assert "\x01" not in result.err, "a control byte reached the terminal"
