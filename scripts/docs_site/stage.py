#!/usr/bin/python3
"""Stages the documentation site's pages in one folder for MkDocs: docs/ as it is, the simulator's
README inside its reference page, the programs' --help and the Python API generated from the build,
and a copy of each repository file a page links to outside docs/ (under repo/, the link rewritten),
so that such links work in the site and a link to a file that does not exist still fails the build.

Usage: stage.py REPOSITORY BUILD OUT
"""
import glob
import os
import re
import shutil
import subprocess
import sys

import python_api

LINK = re.compile(r"(\]\()([^)#\s]+)((?:#[^)]*)?\))")
INCLUDE = re.compile(r"^<!-- include: (\S+) -->$", re.M)
# The programs a user runs, in the order the reference shows them: (section, the build's folders of
# them). Each must answer --help with status 0, or the site fails.
PROGRAMS = [("Programs", "programs/*"), ("Examples", "examples"), ("Tools", "tools/*")]


def rewrite_links(text, page, repo, out):
    """Links from `page` (relative to docs/) that leave docs/ point at copies under repo/."""
    def replace(match):
        target = match.group(2)
        if "://" in target or target.startswith(("/", "mailto:")):
            return match.group(0)
        in_repo = os.path.normpath(os.path.join("docs", os.path.dirname(page), target))
        if in_repo.startswith("docs" + os.sep) or in_repo.startswith(".."):
            return match.group(0)
        source = os.path.join(repo, in_repo)
        if not os.path.isfile(source):
            return match.group(0)  # left broken, for MkDocs to name
        # MkDocs checks and rewrites only links to names with an extension (LICENSE gets one).
        staged = in_repo if "." in os.path.basename(in_repo) else in_repo + ".txt"
        copy = os.path.join(out, "repo", staged)
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        shutil.copyfile(source, copy)
        relative = os.path.relpath(os.path.join("repo", staged), os.path.dirname(page) or ".")
        return match.group(1) + relative.replace(os.sep, "/") + match.group(3)
    return LINK.sub(replace, text)


def included(match, repo):
    """A repository file's text inside a page, its headings one level down and its links made
    relative to the page's folder (reference/)."""
    name = match.group(1)
    with open(os.path.join(repo, name), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^(#+) ", r"#\1 ", text, flags=re.M)
    base = os.path.dirname(name)

    def relink(link):
        target = link.group(2)
        if "://" in target or target.startswith("/"):
            return link.group(0)
        return link.group(1) + os.path.relpath(os.path.join(base, target), "docs/reference") + link.group(3)
    return LINK.sub(relink, text)


def executables(build, folder):
    found = []
    for directory in sorted(glob.glob(os.path.join(build, folder))):
        if not os.path.isdir(directory) or os.path.basename(directory) == "CMakeFiles":
            continue
        for name in sorted(os.listdir(directory)):
            path = os.path.join(directory, name)
            if os.path.isfile(path) and os.access(path, os.X_OK) and not name.endswith((".so", ".sh", ".py")):
                found.append(path)
    return found


def help_of(command, python_dir=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    if python_dir:
        env["PYTHONPATH"] = python_dir
    done = subprocess.run(command + ["--help"], capture_output=True, text=True, timeout=60, check=False, env=env)
    if done.returncode != 0 or not done.stdout.strip():
        sys.exit(f"stage: {' '.join(command)} --help: status {done.returncode}, {done.stderr.strip()}")
    return done.stdout.rstrip()


def programs_page(repo, build):
    lines = ["# Programs and their options", "",
             "What every program, example and tool built by `scripts/build-all` says to `--help`, as it says",
             "it (this page is generated from the build).", ""]
    for section, folder in PROGRAMS:
        lines += [f"## {section}", ""]
        for path in executables(build, folder):
            shown = os.path.join("build", os.path.relpath(path, build))
            lines += [f"### {os.path.basename(path)}", "", f"`{shown}`", "", "```text", help_of([path]), "```", ""]
    lines += ["## Python examples", ""]
    for path in sorted(glob.glob(os.path.join(repo, "examples", "python", "*.py"))):
        name = os.path.basename(path)
        lines += [f"### {name}", "", f"`python3 examples/python/{name}`", "", "```text",
                  help_of([sys.executable, path], os.path.join(build, "python")), "```", ""]
    return "\n".join(lines)


def main():
    repo, build, out = (os.path.abspath(a) for a in sys.argv[1:4])
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(os.path.join(repo, "docs"), out)
    with open(os.path.join(out, "reference", "programs.md"), "w", encoding="utf-8") as f:
        f.write(programs_page(repo, build))
    with open(os.path.join(out, "reference", "python-api.md"), "w", encoding="utf-8") as f:
        f.write(python_api.page(os.path.join(build, "python")))
    for folder, _, files in os.walk(out):
        for name in files:
            if not name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            page = os.path.relpath(path, out)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = INCLUDE.sub(lambda m: included(m, repo), text)
            text = rewrite_links(text, page, repo, out)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)


if __name__ == "__main__":
    main()
