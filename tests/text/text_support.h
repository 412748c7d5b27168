// Shared by the text suites: a current canvas owned by the test, and stdout capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GUI_Paint.h"

extern "C" sFONT Font48, Font50;

namespace text_test {

// A cell value no text operation in the suites paints, so untouched cells stand out, and the
// colour it reads back as.
constexpr uint16_t kUntouched = 0x5AA5;
constexpr uint16_t kUntouchedPixel = 0xA55A;

// A 16-bit canvas at rotation 0, made current, every cell holding kUntouched.
struct CurrentCanvas {
  uint16_t width;
  uint16_t height;
  std::vector<uint16_t> cells;

  CurrentCanvas(uint16_t w, uint16_t h) : width(w), height(h), cells(size_t{w} * h, kUntouched) {
    Paint_NewImage(cells.data(), w, h, 0, 0, 16);
  }
  // The colour at logical (x, y): cells hold colours with their two bytes exchanged.
  uint16_t pixel(unsigned x, unsigned y) const {
    const uint16_t cell = cells[x + y * size_t{width}];
    return static_cast<uint16_t>((cell << 8) | (cell >> 8));
  }
  bool untouched() const {
    for (uint16_t cell : cells) {
      if (cell != kUntouched) {
        return false;
      }
    }
    return true;
  }
};

// Everything `draw` writes to stdout.
template <typename Draw>
std::string captured_stdout(Draw draw) {
  testing::internal::CaptureStdout();
  draw();
  return testing::internal::GetCapturedStdout();
}

// `number` in fixed-point notation with `decimals` decimals, at any length ("%.*f").
inline std::string printf_fixed(double number, int decimals) {
  std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, number)) + 1, '\0');
  text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, number)));
  return text;
}

}  // namespace text_test
