// The canvas the drawing suites draw on: a buffer between guard cells, made the current canvas,
// and character pictures of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "stdout_capture.h"

namespace canvas_test {

// The ink of the suites: its two bytes differ, so a missing or doubled byte exchange shows.
constexpr uint16_t kInk = 0x1234;
constexpr uint16_t kInkCell = 0x3412;
// What untouched cells hold, and what the guard cells around the buffer hold.
constexpr uint16_t kBackgroundCell = 0x5AA5;
constexpr uint16_t kGuardCell = 0xC33C;
constexpr size_t kGuardCells = 64;

using test_support::printed;

// A buffer of width x height cells between guard cells, made current by the first constructor; the
// guards are checked when it goes.
class Canvas {
 public:
  Canvas(uint16_t width, uint16_t height, uint16_t rotate = 0, uint16_t depth = 16)
      : width_(width), height_(height), storage_(2 * kGuardCells + size_t{width} * height, kGuardCell) {
    std::fill(cells(), cells() + size_t{width} * height, kBackgroundCell);
    Paint_NewImage(cells(), width, height, rotate, 0, depth);
  }
  // A buffer holding `contents` (width x height cells), for a caller that makes it current itself.
  Canvas(uint16_t width, uint16_t height, const std::vector<uint16_t> &contents)
      : width_(width), height_(height), storage_(2 * kGuardCells + size_t{width} * height, kGuardCell) {
    std::copy_n(contents.begin(), std::min(contents.size(), size_t{width} * height), cells());
  }
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;
  bool guards_intact() const {
    return std::all_of(storage_.begin(), storage_.begin() + kGuardCells, [](uint16_t c) { return c == kGuardCell; }) &&
           std::all_of(storage_.end() - kGuardCells, storage_.end(), [](uint16_t c) { return c == kGuardCell; });
  }
  ~Canvas() {
    for (size_t i = 0; i < kGuardCells; ++i) {
      EXPECT_EQ(storage_[i], kGuardCell) << "guard cell " << i << " before the buffer";
      EXPECT_EQ(storage_[storage_.size() - 1 - i], kGuardCell) << "guard cell " << i << " after the buffer";
    }
  }

  uint16_t width() const { return width_; }
  uint16_t height() const { return height_; }
  uint16_t *cells() { return storage_.data() + kGuardCells; }
  const uint16_t *cells() const { return storage_.data() + kGuardCells; }
  uint16_t &cell(unsigned x, unsigned y) { return cells()[x + y * size_t{width_}]; }
  // The colour of buffer cell (x, y): cells hold colours with their two bytes exchanged.
  uint16_t pixel(unsigned x, unsigned y) const {
    const uint16_t c = cells()[x + y * size_t{width_}];
    return static_cast<uint16_t>((c << 8) | (c >> 8));
  }
  std::vector<uint16_t> contents() const { return {cells(), cells() + size_t{width_} * height_}; }

  // The buffer as stored, one line per row: '.' untouched, '#' kInk as Paint_SetPixel stores it,
  // 'w' 0xFFFF, '?' anything else.
  std::string picture() {
    std::string out;
    for (unsigned y = 0; y < height_; ++y) {
      for (unsigned x = 0; x < width_; ++x) {
        const uint16_t c = cell(x, y);
        out += c == kBackgroundCell ? '.' : c == kInkCell ? '#' : c == 0xFFFF ? 'w' : '?';
      }
      out += '\n';
    }
    return out;
  }

  // A picture with '#' at each listed point and '.' elsewhere, in the form of picture().
  std::string picture_of(const std::vector<std::pair<int, int>> &ink) const {
    std::string out(size_t{width_ + 1u} * height_, '.');
    for (unsigned y = 0; y < height_; ++y) out[y * (width_ + 1u) + width_] = '\n';
    for (auto [x, y] : ink) {
      if (x >= 0 && y >= 0 && x < width_ && y < height_) out[size_t(y) * (width_ + 1u) + size_t(x)] = '#';
    }
    return out;
  }

  bool untouched() const {
    for (size_t i = 0; i < size_t{width_} * height_; ++i) {
      if (cells()[i] != kBackgroundCell) return false;
    }
    return true;
  }

 private:
  uint16_t width_, height_;
  std::vector<uint16_t> storage_;
};

// Lines of text as `puts` prints them.
inline std::string lines(const std::string &text, size_t count = 1) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text + "\n";
  return out;
}

}  // namespace canvas_test
