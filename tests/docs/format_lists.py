#!/usr/bin/python3
"""Every list of picture formats in the tree names all the rows of the one format table
(lib/image/formats.cpp), so that a format added there is not left out of the words about it.

  format_lists.py REPOSITORY

A list is three or more of the table's names joined by commas, "and", "or" or "/" (each name may
carry a note in brackets, "GIF (giflib)"), in any text file but the build's; lists of two are left
alone, as they say something of those two ("a JPEG or PNG is turned upright").
"""
import os
import re
import sys

SKIPPED = {".git", "thirdparty"}
ENDINGS = (".md", ".h", ".c", ".cpp", ".py", ".pyi", ".txt", ".cmake", ".in", ".toml", ".yml",
           ".sh")
# A comment's or docstring's line breaks, with what starts the next line, are one space.
BREAK = re.compile(r"\s*\n\s*(?:(?://|#|\*)(?!\S)\s*)?")


def table_names(repo):
    with open(os.path.join(repo, "lib", "image", "formats.cpp"), encoding="utf-8") as f:
        names = re.findall(r'^\s*\{\{"([A-Z]+)", "', f.read(), re.M)
    if len(names) < 2:
        sys.exit("format_lists: no rows found in lib/image/formats.cpp's table")
    return names


def lists(text, names):
    name = r"\b(?:%s)\b(?:\s*\([^()\n]*\))?" % "|".join(names)
    joiner = r"(?:\s*,\s*(?:and\s+|or\s+)?|\s+(?:and|or)\s+|\s*/\s*)"
    joined = re.compile(f"{name}(?:{joiner}{name})+")
    for match in joined.finditer(BREAK.sub(" ", text)):
        found = set(re.findall(r"\b(?:%s)\b" % "|".join(names), match.group(0)))
        if len(found) >= 3:
            yield match.group(0), found


def short_lists(repo, names):
    """"FILE: "words" leaves out NAMES" for each list that does not name every row."""
    for folder, subfolders, files in os.walk(repo):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED and not d.startswith("build"))
        for file in sorted(f for f in files if f.endswith(ENDINGS)):
            path = os.path.join(folder, file)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for words, found in lists(text, names):
                missing = [n for n in names if n not in found]
                if missing:
                    where = os.path.relpath(path, repo)
                    yield f"{where}: \"{words}\" leaves out {', '.join(missing)}"


def main():
    repo = os.path.abspath(sys.argv[1])
    names = table_names(repo)
    short = list(short_lists(repo, names))
    if short:
        sys.exit("\n".join(short))
    print(f"ok: every list of picture formats names {', '.join(names)}")


if __name__ == "__main__":
    main()
