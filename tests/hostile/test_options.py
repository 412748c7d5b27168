"""Every program and tool reads its command line the same way: -h and --help print the help with
status 0, and an unknown option, a missing value or a bad value is one line with status 2."""
import pytest

from conftest import program, run

# (command, an option with a bad value and the complaint after the option's name, or None when the
# command takes no option with a value).
COMMANDS = [
    ("programs/lcd-view/lcd-view", ("--interval", "0", "takes whole seconds from 1 to 2678400, not '0'")),
    ("programs/lcd-dashboard/lcd-dashboard", ("--run-for", "0", "takes whole seconds from 1 to 2678400, not '0'")),
    ("programs/lcd-touchd/lcd-touchd", ("--rotate", "45", "takes 0, 90, 180 or 270, not '45'")),
    ("programs/lcd-panel-firmware/lcd-panel-firmware", ("--rotate", "45", "takes 0, 90, 180 or 270, not '45'")),
    ("programs/lcd-doctor/lcd-doctor", ("--user", "", "takes a value that is not empty, not ''")),
    ("tools/img2c/img2c", ("--output", "", "takes a value that is not empty, not ''")),
    ("tools/icongen/lcd_icongen", ("--png", "", "takes a value that is not empty, not ''")),
    ("tools/fontgen/lcd_fontgen", ("--out", "", "takes a value that is not empty, not ''")),
    ("tools/fontgen/lcd_ufontgen", ("--set", "bogus", "takes ascii, latin1, status or gb2312, not 'bogus'")),
    ("tools/fontgen/lcd_fontsheet", None),
    ("tools/icongen/lcd_iconsheet", None),
    ("tools/canvas_png/shape-gallery", None),
    ("tools/text_gallery/text-gallery", None),
    ("tools/text_gallery/unicode-gallery", None),
    ("tools/image_gallery/image-gallery", None),
]
IDS = [c.rsplit("/", 1)[1] for c, _ in COMMANDS]
# Numbers that a lax reading (strtod, atoi) would take in part: (command, option, value, what it
# takes). Each is a usage error that names the value, control characters as \xNN.
NUMBERS = [
    ("programs/lcd-touchd/lcd-touchd", "--calibration", value, "six numbers separated by commas")
    for value in (" 1,0,0,0,1,0", "1,0,0,0,1,0 ", "1 ,0,0,0,1,0", "1,0,0,0,1,0x", "0x1,0,0,0,1,0", "+1,0,0,0,1,0",
                  ".5,0,0,0,1,0", "1e,0,0,0,1,0", "1,0,0,0,1,0\n")
]


def usage_line(result):
    assert result.status == 2, result
    assert result.out == "", result
    return result.err


@pytest.mark.parametrize("command,bad", COMMANDS, ids=IDS)
def test_help_and_usage_errors_read_alike(tmp_path, command, bad):
    name = command.rsplit("/", 1)[1]
    path = program(command)
    helps = [run([path, flag], cwd=tmp_path, cpu_s=20) for flag in ("-h", "--help")]
    for result in helps:
        assert result.status == 0, result
        assert result.out and result.err == "", result
    assert helps[0].out == helps[1].out
    assert usage_line(run([path, "--no-such-option"], cwd=tmp_path)) == \
        f"{name}: unknown option '--no-such-option' (see --help)\n"
    if bad is None:
        return
    option, value, complaint = bad
    wanted = f"{name}: {option} {complaint} (see --help)\n"
    assert usage_line(run([path, option, value], cwd=tmp_path)) == wanted
    assert usage_line(run([path, f"{option}={value}"], cwd=tmp_path)) == wanted
    assert usage_line(run([path, option], cwd=tmp_path)) == f"{name}: {option} needs a value (see --help)\n"
    assert list(tmp_path.iterdir()) == [], "a refused command line leaves nothing behind"


@pytest.mark.parametrize("command,option,value,what", NUMBERS, ids=[repr(n[2]) for n in NUMBERS])
def test_numbers_are_taken_whole_or_not_at_all(tmp_path, command, option, value, what):
    name = command.rsplit("/", 1)[1]
    result = run([program(command), option, value], cwd=tmp_path)
    shown = value.replace("\n", "\\x0A")
    assert usage_line(result) == f"{name}: {option} takes {what}, not '{shown}' (see --help)\n"
