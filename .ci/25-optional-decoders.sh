#!/usr/bin/env bash
# Gate: the optional picture decoders. With LCD_WITH_JPEG and LCD_WITH_GIF off, and CMake told not to
# look for libjpeg and giflib at all, the libraries, touch-paint and lcd-view build; lcd-view lists
# the formats this build reads.
source "$(dirname "$0")/lib.sh"
out=build-ci/optional-decoders
run rm -rf "$out"
run cmake -S . -B "$out" -DLCD_WERROR=ON -DLCD_WITH_JPEG=OFF -DLCD_WITH_GIF=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON \
  -DLCD_BUILD_TESTS=OFF -DLCD_BUILD_TOOLS=OFF -DLCD_BUILD_PYTHON=OFF -DLCD_BUILD_WINDOW=OFF
run cmake --build "$out" -j "$jobs" --target touch-paint lcd-view lcd_image
help=$("$out/programs/lcd-view/lcd-view" --help)
grep -q "Shows pictures (PNG and BMP)" <<<"$help" || { echo "lcd-view --help does not list PNG and BMP alone" >&2; exit 1; }
echo "optional decoders: passed"
