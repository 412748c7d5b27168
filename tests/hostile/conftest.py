"""Shared helpers of the hostile-input suite: running a program and judging what it said."""
import os
import resource
import signal
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

BUILD = Path(os.environ.get("LCD_BINARY_DIR", "build")).resolve()
# Sanitizer builds reserve terabytes of address space and emulated ones run inside qemu: neither
# can be held to an address-space limit.
LIMITS_APPLY = not os.environ.get("LCD_SANITIZED") and not os.environ.get("LCD_EMULATED")
# Ends a wait for something that never comes. No result depends on it: a program's own bound is its
# processor time (run's cpu_s), which a busy machine does not use up.
DEADLINE_S = 300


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


def default_signals():
    """In a child: SIGINT and SIGQUIT to their default action, which a shell's background job ignores."""
    for sig in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, signal.SIG_DFL)


def wait_until(done, what, process=None):
    """Polls done() until it holds, or process (if given) has ended; fails naming what never came."""
    end = time.time() + DEADLINE_S
    while time.time() < end and not done() and (process is None or process.poll() is None):
        time.sleep(0.05)
    assert done(), f"never {what}"


def run(argv, env=None, memory_mb=None, cpu_s=60, stdout=subprocess.PIPE, cwd=None):
    """Runs argv with only the given LCD_SIM_* settings; memory_mb caps its address space and cpu_s
    its processor time (SIGXCPU past it)."""
    clean = {k: v for k, v in os.environ.items() if not k.startswith(("LCD_SIM_", "LCD_SHOWCASE"))}
    clean.update(env or {})

    def limit():
        default_signals()
        resource.setrlimit(resource.RLIMIT_CPU, (cpu_s, cpu_s + 5))
        if memory_mb and LIMITS_APPLY:
            size = memory_mb << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))

    done = subprocess.run(argv, env=clean, stdout=stdout, stderr=subprocess.PIPE,
                          preexec_fn=limit, timeout=DEADLINE_S, check=False, cwd=cwd)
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
