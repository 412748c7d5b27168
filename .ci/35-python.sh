#!/usr/bin/env bash
# Gate: the Python package as users install it. `pip install .` into a fresh virtual environment
# (system packages visible for numpy and Pillow; nothing downloaded), the examples run from outside
# the tree on the simulated module; then `cmake --install` of the package into a prefix, imported
# from there.
source "$(dirname "$0")/lib.sh"
out=$PWD/build-ci/python
run rm -rf "$out"
run mkdir -p "$out"
run /usr/bin/python3 -m venv --system-site-packages "$out/venv"
run env PIP_NO_INDEX=1 "$out/venv/bin/pip" install --quiet .
cd "$out"
export LCD_SIM_CLOCK=virtual
# paint.py with no touch script runs until it is stopped, as on the board: --idle ends it.
for example in "clock_status.py --seconds 1" "paint.py --idle 1" "photo.py $OLDPWD/examples/assets/photo.jpg" \
    "unicode_status.py --seconds 1" "gauge.py --seconds 1" "gif_player.py $OLDPWD/examples/assets/spinner.gif --frames 3"; do
  read -r -a args <<<"$example"
  run env LCD_SIM_PNG="$out/${args[0]%.py}.png" "$out/venv/bin/python" "$OLDPWD/examples/python/${args[0]}" \
    "${args[@]:1}"
  [[ -s $out/${args[0]%.py}.png ]] || { echo "no panel picture from ${args[0]}"; exit 1; }
done
cd "$OLDPWD"
run cmake -S . -B "$out/build" -DLCD_BUILD_PYTHON=ON -DLCD_BUILD_TESTS=OFF -DLCD_BUILD_TOOLS=OFF -DLCD_WERROR=ON
run cmake --build "$out/build" -j "$jobs" --target touchlcd_python
run cmake --install "$out/build" --component python --prefix "$out/prefix"
site=$(sed -n 's/^LCD_PYTHON_INSTALL_DIR:PATH=//p' "$out/build/CMakeCache.txt")
run env PYTHONPATH="$out/prefix/$site" LCD_SIM_PNG= /usr/bin/python3 -c \
  "import touchlcd, numpy; assert touchlcd.__file__.startswith('$out/prefix'); numpy.asarray(touchlcd.Canvas())"
