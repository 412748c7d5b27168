#!/usr/bin/python3
"""The documentation's pictures, made by the programs they show on the simulator's virtual clock.

  pictures.py write REPOSITORY BUILD   makes them again in REPOSITORY/docs/
  pictures.py check REPOSITORY BUILD   makes them in a scratch folder and fails, naming each, when one
                                       in docs/ differs from what the programs draw now

The dashboard's system page shows the disk of the machine it runs on and the showcase the time of
day, so those two are made but only checked for their size. (`cmake --build build --target docs_pictures` runs the first.)
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

# A touch that lands nowhere but lets the showcase's script end.
STILL = "1000 0 down 5 5\n+20 0 up\n"
GESTURE = "1000 0 down 30 160\n+200 0 move 140 160\n+0 0 up\n"
DASHBOARD = ["build/programs/lcd-dashboard/lcd-dashboard", "--root", "tests/dashboard/root", "--run-for", "2",
             "--time", "2026-12-21T14:05:40"]
# name: (command, touch script or None for none, whether it is the same on every machine)
PANELS = {
    "hello.png": (["build/examples/hello"], None, True),
    "python-hello.png": (["/usr/bin/python3", "examples/python/hello.py"], None, True),
    "touch-paint.png": (["build/examples/touch-paint"], None, True),
    "paint.png": (["build/examples/paint"], "examples/assets/strokes.txt", True),
    "showcase.png": (["build/examples/showcase"], STILL, False),  # its clock shows the time of day
    "gestures.png": (["build/examples/gestures"], GESTURE, True),
    **{f"ui-{name}.png": ([f"build/examples/ui-{name}"], f"examples/ui/scripts/{name}.script", True)
       for name in ("settings", "thermostat", "long_list", "media")},
    "view-photo.png": (["build/programs/lcd-view/lcd-view", "--run-for", "1", "examples/assets/photo.jpg"], None, True),
    "dashboard-clock.png": (DASHBOARD + ["--page", "clock"], None, True),
    "dashboard-network.png": (DASHBOARD + ["--page", "network"], None, True),
    "dashboard-system.png": (DASHBOARD[:4] + ["30", "--page", "system"], None, False),
    # lcd-panel's pages with states handed to it as from a broker (none needed).
    "panel-climate.png": (["build/tests/panel_climate_picture", "build/programs/lcd-panel/lcd-panel.toml"], None, True),
}
# Galleries and test programs that write pictures: (command with OUT for the folder, pictures made).
FOLDERS = [
    (["build/tools/image_gallery/image-gallery", "OUT"], ["smooth.png", "dither.png", "transform.png"]),
    (["build/tools/text_gallery/unicode-gallery", "OUT"], ["unicode_gallery.png", "unicode_detail_x3.png"]),
    (["build/tests/panel_firmware_picture", "OUT/panel-firmware.png"], ["panel-firmware.png"]),
    (["/usr/bin/python3", "examples/ui/pictures.py", "OUT"], ["ui-examples.png"]),
    (["/usr/bin/python3", "tests/docs/python_pictures.py", "OUT"], ["python-examples.png", "python-unicode.png"]),
]


def make(repo, build, out):
    """Makes every picture in `out`; returns {name: whether it is the same on every machine}."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    env.update(LCD_SIM_CLOCK="virtual", TZ="UTC", PYTHONPATH=os.path.join(os.path.abspath(build), "python"))
    made = {}
    with tempfile.TemporaryDirectory() as work:
        os.symlink(os.path.abspath(build), os.path.join(work, "build"))
        for name in ("examples", "tests"):
            os.symlink(os.path.join(repo, name), os.path.join(work, name))
        for name, (command, script, stable) in PANELS.items():
            run_env = dict(env, LCD_SIM_PNG=os.path.join(out, name))
            if script is not None:
                if not os.path.exists(os.path.join(repo, script)):
                    with open(os.path.join(work, name + ".script"), "w", encoding="ascii") as f:
                        f.write(script)
                    script = name + ".script"
                run_env.update(LCD_SIM_SCRIPT=script, LCD_SIM_EXIT_WHEN_DONE="1")
            subprocess.run(command, cwd=work, env=run_env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300)
            made[name] = stable
        for command, names in FOLDERS:
            if not os.path.exists(os.path.join(work, command[0])):
                print(f"pictures: {command[0]} is not built; {', '.join(names)} left as they are")
                continue
            folder = tempfile.mkdtemp(dir=work)
            subprocess.run([part.replace("OUT", folder) for part in command], cwd=work, env=env, check=True,
                           stdout=subprocess.DEVNULL, timeout=300)
            for name in names:
                shutil.move(os.path.join(folder, name), os.path.join(out, name))
                made[name] = True
    return made


def main():
    mode, repo, build = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    docs = os.path.join(repo, "docs")
    if mode == "write":
        made = make(repo, build, docs)
        print(f"pictures: wrote {len(made)} pictures in {docs}")
        return
    stale = []
    with tempfile.TemporaryDirectory() as out:
        for name, stable in make(repo, build, out).items():
            now = Image.open(os.path.join(out, name)).convert("RGB")
            shown = os.path.join(docs, name)
            if not os.path.exists(shown):
                stale.append(f"docs/{name} is missing")
                continue
            before = Image.open(shown).convert("RGB")
            if before.size != now.size or (stable and ImageChops.difference(before, now).getbbox() is not None):
                stale.append(f"docs/{name} is not what the program draws now")
    if stale:
        print("\n".join(stale + ["make them again: cmake --build build --target docs_pictures"]))
        sys.exit(1)
    print("ok: every picture in docs/ is current")


if __name__ == "__main__":
    main()
