"""Shared helpers of the hostile-input suite: running a program and judging what it said."""
import os
import resource
import subprocess
from pathlib import Path

import pytest
from PIL import Image

BUILD = Path(os.environ.get("LCD_BINARY_DIR", "build")).resolve()
# Sanitizer builds reserve terabytes of address space and emulated ones run inside qemu: neither
# can be held to an address-space limit.
LIMITS_APPLY = not os.environ.get("LCD_SANITIZED") and not os.environ.get("LCD_EMULATED")


def program(relative):
    path = BUILD / relative
    if not path.exists():
        pytest.skip(f"{relative} is not built")
    return str(path)


class Result:
    def __init__(self, status, out, err):
        self.status, self.out, self.err = status, out, err

    def __repr__(self):
        return f"status {self.status}, stderr {self.err[:400]!r}"


def run(argv, env=None, memory_mb=None, timeout=60, stdout=subprocess.PIPE, cwd=None):
    """Runs argv with only the given LCD_SIM_* settings; memory_mb caps its address space."""
    clean = {k: v for k, v in os.environ.items() if not k.startswith(("LCD_SIM_", "LCD_SHOWCASE"))}
    clean.update(env or {})

    def limit():
        if memory_mb and LIMITS_APPLY:
            size = memory_mb << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))

    done = subprocess.run(argv, env=clean, stdout=stdout, stderr=subprocess.PIPE,
                          preexec_fn=limit, timeout=timeout, check=False, cwd=cwd)
    out = done.stdout.decode("utf-8", "replace") if done.stdout is not None else ""
    return Result(done.returncode, out, done.stderr.decode("utf-8", "replace"))


def one_line_from(name, result, pattern):
    """The run's standard error is one line, prefixed by the program's name, containing pattern."""
    lines = result.err.splitlines()
    assert len(lines) == 1, result
    assert lines[0].startswith(name + ": "), result
    assert pattern in lines[0], result
    assert len(lines[0]) < 400, result


def valid_png(path, size=None):
    with Image.open(path) as picture:
        picture.load()
        if size:
            assert picture.size == size
        return picture.copy()


def leftovers(folder):
    """Temporary files an output left behind in folder."""
    return [p.name for p in Path(folder).iterdir() if ".tmp-" in p.name]
