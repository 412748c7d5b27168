#!/usr/bin/python3
"""Runs the runnable blocks of documentation pages and checks what they print.

Conventions in the pages (Markdown):
  <!-- run -->           on the line before a ```sh fence: the block is run.
  <!-- output -->        on the line before a ```text fence that follows a run block (blank lines
                         between allowed): what the block prints, standard output and standard error
                         together; a line "..." stands for any number of lines. Trailing spaces do
                         not count, and the scratch folder's path is shown as ".".
  <!-- file: PATH -->    on the line before any fence: the block is the whole of PATH in the repository.
A page's blocks run in order, with bash (-e, pipefail), in one scratch folder of its own that holds
the repository's folders (as links) and its build folder as build/, on the simulator's virtual clock
unless a block says otherwise. Relative links of a page outside docs/ (the README) must name files
that exist. A failure names the page and the line of its block.

(docs/dev/layout.md describes them for writers.)

Usage: run_blocks.py REPOSITORY BUILD PAGE...
"""
import difflib
import os
import pty
import re
import signal
import subprocess
import sys
import tempfile
import termios
import threading

FENCE = re.compile(r"^```(\w*)\s*$")
MARK = re.compile(r"^<!--\s*(run|output|file:\s*(\S+))\s*-->\s*$")
LINK = re.compile(r"\]\(([^)#\s]+)(?:#[^)]*)?\)")
TIMEOUT = 300


def blocks(lines):
    """(mark, file, language, first line number, text) of every fenced block."""
    found, mark, path, i = [], None, None, 0
    while i < len(lines):
        marked = MARK.match(lines[i])
        fence = FENCE.match(lines[i])
        if marked:
            mark, path = ("file", marked.group(2)) if marked.group(2) else (marked.group(1), None)
        elif fence:
            start = i + 1
            i += 1
            while i < len(lines) and lines[i].rstrip() != "```":
                i += 1
            found.append((mark, path, fence.group(1), start, "".join(lines[start:i])))
            mark = path = None
        elif lines[i].strip():
            mark = path = None
        i += 1
    return found


def matches(expected, actual):
    """Whether the lines of `actual` are those of `expected`, where "..." stands for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def run_in_terminal(text, folder, env):
    """Runs `text` with its output on a terminal, as a user sees it (lines in the order written, not
    standard error before a pipe's buffered standard output); its status and what it printed."""
    master, slave = pty.openpty()
    # The terminal's own line ends (\r\n) are taken off below; no echo, no width to wrap at.
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    process = subprocess.Popen(["bash", "-e", "-o", "pipefail", "-c", text], cwd=folder, env=env,
                               stdin=subprocess.DEVNULL, stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    chunks = []

    def read():
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # every writer has closed the terminal
                return
            if not chunk:
                return
            chunks.append(chunk)

    reader = threading.Thread(target=read)
    reader.start()
    try:
        status = process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        status = f"no end after {TIMEOUT} s"
    reader.join()
    os.close(master)
    return status, b"".join(chunks).decode("utf-8", errors="replace").replace("\r\n", "\n")


def scratch_folder(repo, build):
    folder = tempfile.mkdtemp(prefix="docs-blocks-")
    for name in os.listdir(repo):
        if name == ".git" or name.startswith("build"):
            continue
        os.symlink(os.path.join(repo, name), os.path.join(folder, name))
    os.symlink(build, os.path.join(folder, "build"))
    return folder


def check_page(repo, build, page):
    failures = []
    shown = os.path.relpath(page, repo)
    with open(page, encoding="utf-8") as f:
        lines = f.readlines()
    if not os.path.relpath(page, repo).startswith("docs" + os.sep):
        for number, line in enumerate(lines, 1):
            for target in LINK.findall(line):
                if "://" not in target and not os.path.exists(os.path.join(os.path.dirname(page), target)):
                    failures.append(f"{shown}:{number}: a link to {target}, which does not exist")
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    env["LCD_SIM_CLOCK"] = "virtual"
    # Debian's interpreter, with the packages of scripts/deps, before any of the caller's own.
    env["PATH"] = "/usr/bin:/bin:" + env.get("PATH", "")
    folder = scratch_folder(repo, os.path.abspath(build))
    last_run = None
    for mark, path, language, line, text in blocks(lines):
        where = f"{shown}:{line}"
        if mark == "file":
            with open(os.path.join(repo, path), encoding="utf-8") as f:
                if f.read() != text:
                    failures.append(f"{where}: the block is not {path} as it is in the repository")
        elif mark == "run":
            status, output = run_in_terminal(text, folder, env)
            output = output.replace(folder, ".")
            last_run = (where, output)
            if status != 0:
                tail = "".join(output.splitlines(True)[-20:])
                failures.append(f"{where}: the block ended with status {status}:\n{tail}")
        elif mark == "output":
            if last_run is None:
                failures.append(f"{where}: an output block with no run block before it")
                continue
            expected = [l.rstrip() for l in text.splitlines()]
            actual = [l.rstrip() for l in last_run[1].splitlines()]
            if not matches(expected, actual):
                diff = "\n".join(difflib.unified_diff(expected, actual, "the page", "the run", lineterm=""))
                failures.append(f"{where}: the output of the block at {last_run[0]} drifted:\n{diff}")
            last_run = None
    subprocess.run(["rm", "-rf", folder], check=False)
    return failures


def main():
    repo, build, pages = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    failures = [f for page in pages for f in check_page(repo, build, page)]
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print(f"ok: {', '.join(os.path.relpath(p, repo) for p in pages)}")


if __name__ == "__main__":
    main()
