// Shared by the text suites: the guarded canvas, stdout capture and fixed-point texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_fixture.h"
#include "fonts_large.h"
#include "stdout_capture.h"

namespace text_test {

// The guarded canvas of the drawing suites; its untouched cells hold kBackgroundCell, which no
// text operation in the suites paints, and read back as kUntouchedPixel.
using CurrentCanvas = canvas_test::Canvas;
constexpr uint16_t kUntouchedPixel =
    static_cast<uint16_t>((canvas_test::kBackgroundCell << 8) | (canvas_test::kBackgroundCell >> 8));

using test_support::printed;

// `number` in fixed-point notation with `decimals` decimals, at any length ("%.*f").
inline std::string printf_fixed(double number, int decimals) {
  std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, number)) + 1, '\0');
  text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, number)));
  return text;
}

}  // namespace text_test
