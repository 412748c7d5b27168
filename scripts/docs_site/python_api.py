"""The Python package's reference page, from its docstrings (pydoc's and inspect's view of it)."""
import inspect
import os
import subprocess
import sys

SCRIPT = r'''
import inspect, json, sys
import touchlcd
from touchlcd import fonts

def doc(thing):
    return inspect.getdoc(thing) or ""

def signature(thing):
    try:
        return str(inspect.signature(thing))
    except (TypeError, ValueError):
        return "(...)"

out = {"module": doc(touchlcd), "classes": [], "functions": [], "constants": [], "fonts": []}
for name in sorted(getattr(touchlcd, "__all__", dir(touchlcd))):
    if name.startswith("_"):
        continue
    thing = getattr(touchlcd, name)
    if inspect.isclass(thing):
        members = []
        own = {m for k in inspect.getmro(thing) if k.__module__.startswith("touchlcd") for m in vars(k)}
        for member, value in inspect.getmembers(thing):
            if member.startswith("_") or member not in own:  # not what Exception or tuple bring
                continue
            if inspect.isfunction(value) or inspect.ismethoddescriptor(value) or inspect.isbuiltin(value):
                members.append(("method", member, signature(value), doc(value)))
            elif isinstance(value, property):
                members.append(("property", member, "", doc(value)))
        out["classes"].append((name, signature(thing), doc(thing), members))
    elif callable(thing) and not inspect.ismodule(thing):
        out["functions"].append((name, signature(thing), doc(thing)))
    elif not inspect.ismodule(thing):
        out["constants"].append((name, repr(thing)))
out["fonts"] = sorted(n for n in dir(fonts) if n.isupper())
print(json.dumps(out))
'''


def page(python_dir):
    """Markdown for the package built in `python_dir` (its docstrings, read in a fresh interpreter)."""
    import json
    env = dict(os.environ, PYTHONPATH=python_dir)
    done = subprocess.run([sys.executable, "-c", SCRIPT], capture_output=True, text=True, env=env, check=False)
    if done.returncode != 0:
        sys.exit(f"stage: the Python package in {python_dir} does not import: {done.stderr.strip()}")
    api = json.loads(done.stdout)
    lines = ["# Python API", "", "The `touchlcd` package, from its docstrings (this page is generated from the",
             "build; the guide is [Python](../python.md)).", "", api["module"], ""]
    for name, sig, text, members in api["classes"]:
        lines += [f"## `{name}{sig}`", "", text, ""]
        for kind, member, msig, mtext in members:
            shown = f"{name}.{member}{msig}" if kind == "method" else f"{name}.{member}"
            lines += [f"### `{shown}`" + (" (property)" if kind == "property" else ""), "", mtext, ""]
    if api["functions"]:
        lines += ["## Functions", ""]
        for name, sig, text in api["functions"]:
            lines += [f"### `{name}{sig}`", "", text, ""]
    if api["constants"]:
        lines += ["## Constants", "", "| Name | Value |", "|---|---|"]
        lines += [f"| `{name}` | `{value}` |" for name, value in api["constants"]]
        lines += [""]
    lines += ["## Fonts", "", "`touchlcd.fonts`: " + ", ".join(f"`{n}`" for n in api["fonts"]), ""]
    return "\n".join(lines)
