// Random sequences of canvas and shape operations, run on the library and on the reference model:
// every cell, every guard cell, the descriptor and everything printed must agree.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_fixture.h"
#include "paint_model.h"
#include "stdout_capture.h"

namespace {

using test_support::printed;

// Draws a random sequence from one seed and applies each operation to the library's global Paint
// and to the model with the same arguments. The seed settles all choices, so a failing sequence
// can be run again by itself. Adding or moving a random draw changes what the later draws of a
// seed yield.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : rng_(seed) {}

  // Runs one sequence; returns a description of the first difference, or "".
  std::string run() {
    // Comes first because the other operations need the buffers and canvases it makes, and because
    // Paint may still point into a canvas of the previous sequence.
    check_step(printed([&] { new_image(); }));
    const int steps = between(1, 12);
    // Stops at the first difference, since later ones could merely follow from it.
    for (int i = 0; i < steps && failure_.empty(); ++i) check_step(printed([&] { step(); }));
    if (failure_.empty()) check_state();
    // The log holds every operation up to and including the one that failed.
    return failure_.empty() ? "" : log_.str() + failure_;
  }

 private:
  // Both ends are included. The distribution's algorithm is left to the standard library, so a
  // seed may give another sequence on another platform.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  uint16_t any16() { return static_cast<uint16_t>(between(0, 65535)); }

  // 0 and 0xFFFF look the same with their bytes exchanged; 0x1234 does not, so it shows a wrong
  // byte order.
  uint16_t color() {
    switch (between(0, 3)) {
      case 0: return 0;
      case 1: return 0xFFFF;
      case 2: return 0x1234;
      default: return any16();
    }
  }

  // A coordinate near the interesting places for a logical extent `limit`.
  uint16_t coordinate(uint16_t limit) {
    // Seven of ten choices are special values, the other three fall anywhere from 0 to the limit.
    switch (between(0, 9)) {
      case 0: return 0;
      case 1: return 1;
      // A limit of 0 gives 65535 here.
      case 2: return static_cast<uint16_t>(limit - 1);
      case 3: return limit;
      // The limit itself matters: set_pixel drops it, while the model's draw_point still accepts
      // it because its block reaches to the left and upwards.
      case 4: return static_cast<uint16_t>(limit + 1);
      case 5: return chance(50) ? 65535 : 65534;
      case 6: return any16();
      default: return static_cast<uint16_t>(between(0, limit));
    }
  }
  // Taken from the model's current logical size, so the range follows rotations and the sizes
  // written by poke.
  uint16_t x() { return coordinate(model_.width); }
  uint16_t y() { return coordinate(model_.height); }

  // Sizes 0 to 255; large blocks only where few points are drawn, so the model stays quick.
  uint32_t size(int64_t points) {
    const uint32_t n = chance(70) ? uint32_t(between(0, 9)) : uint32_t(between(0, 255));
    // Estimates the cost as points times block area, with one side cut to the canvas. On 172 x 320
    // a single point of size 255 costs 321 * 510 = 163710 and is kept; a hundred such points
    // exceed the limit and get a size from 0 to 8.
    const int64_t side = std::min<int64_t>(2 * n, std::max<int>(model_.width, model_.height) + 1);
    return points * side * 2 * n > 3'000'000 ? uint32_t(between(0, 8)) : n;
  }
  // Gives 1 in 45 of 100 cases and 2 in at least 44; the rest may be numbers beyond those, which
  // the model treats like any style but 1.
  uint32_t style() { return chance(45) ? 1 : chance(80) ? 2 : uint32_t(between(0, 9)); }

  void new_image() {
    uint16_t w, h;
    switch (between(0, 9)) {
      // Covers the panel's own size, sides at the 16-bit maximum and empty canvases; six of ten
      // are small, where edges are hit often.
      case 0: w = 172, h = 320; break;
      case 1: w = 65535, h = uint16_t(between(1, 2)); break;
      case 2: w = uint16_t(between(1, 3)), h = 65535; break;
      case 3: w = uint16_t(between(0, 2)), h = uint16_t(between(0, 2)); break;
      default: w = uint16_t(between(1, 24)), h = uint16_t(between(1, 24)); break;
    }
    const std::array<uint16_t, 7> rotations = {0, 90, 180, 270, 0, 45, 1};
    // One in ten comes from the last three entries, where 45 and 1 make a canvas on which
    // set_pixel draws nothing.
    const uint16_t rotate = chance(90) ? rotations[size_t(between(0, 3))] : rotations[size_t(between(4, 6))];
    const std::array<uint16_t, 5> depths = {16, 1, 0, 8, 24};
    const uint16_t depth = depths[size_t(chance(70) ? between(0, 1) : between(2, 4))];
    const uint16_t c = any16();
    log_ << "NewImage(" << w << ", " << h << ", " << rotate << ", " << c << ", " << depth << ")\n";

    const size_t cells = size_t{w} * h;
    // Both buffers get the same size, so the descriptor fits whichever one SelectImage chooses.
    model_.buffers.assign(2, std::vector<uint16_t>(cells));
    // Varied old contents, cheaply: the 1-bit layout must keep the other bits of a cell.
    const uint64_t salt = rng_();
    for (auto &buffer : model_.buffers) {
      // Multiplies the index by a large odd constant and keeps the top 16 bits of the 64-bit
      // product, which costs less than a random draw per cell.
      for (size_t i = 0; i < cells; ++i) buffer[i] = static_cast<uint16_t>((i + salt) * 0x9E3779B97F4A7C15u >> 48);
    }
    // The canvases start from the model's contents, so those must be filled first; from then on a
    // differing cell comes from an operation. Replacing them destroys the old ones, so Paint needs
    // its new buffer before anything draws.
    for (int b = 0; b < 2; ++b) canvases_[b] = std::make_unique<canvas_test::Canvas>(w, h, model_.buffers[size_t(b)]);
    Paint_NewImage(cells_of(0), w, h, rotate, c, depth);
    model_.new_image(0, w, h, rotate, c, depth);
  }

  uint16_t *cells_of(int b) { return canvases_[b]->cells(); }

  // The bounds of `op` are cumulative percentages: 4 in 100 make a new image, 16 draw a point, 17
  // a line, 13 a rectangle and 15 a circle. Each branch writes its log line before calling the
  // library, then repeats the call on the model.
  void step() {
    const int op = between(0, 99);
    if (op < 4) {
      new_image();
    } else if (op < 7) {
      const int b = between(0, 1);
      log_ << "SelectImage(" << b << ")\n";
      Paint_SelectImage(cells_of(b));
      model_.select_image(b);
    } else if (op < 11) {
      const std::array<uint16_t, 8> values = {0, 90, 180, 270, 45, 360, 1, 65535};
      // A quarter of the angles are ones the model refuses with a message, so the texts are
      // compared as well.
      const uint16_t r = values[size_t(chance(75) ? between(0, 3) : between(4, 7))];
      log_ << "SetRotate(" << r << ")\n";
      Paint_SetRotate(r);
      model_.set_rotate(r);
    } else if (op < 16) {
      const auto m = static_cast<uint8_t>(chance(85) ? between(0, 3) : between(4, 255));
      // Converted to int, as a uint8_t would be written to the stream as a character.
      log_ << "SetMirroring(" << int(m) << ")\n";
      Paint_SetMirroring(m);
      model_.set_mirroring(m);
    } else if (op < 18) {
      poke();
    } else if (op < 22) {
      // Declarators are evaluated from left to right, which fixes the order of the random draws;
      // as arguments of one call their order would be unspecified.
      const uint16_t px = x(), py = y(), c = color();
      log_ << "SetPixel(" << px << ", " << py << ", " << c << ")\n";
      Paint_SetPixel(px, py, c);
      model_.set_pixel(px, py, c);
    } else if (op < 25) {
      const uint16_t c = color();
      log_ << "Clear(" << c << ")\n";
      Paint_Clear(c);
      model_.clear(c);
    } else if (op < 31) {
      // The corners are independent, so windows that are empty or reversed occur too.
      const uint16_t x0 = x(), y0 = y(), x1 = x(), y1 = y(), c = color();
      log_ << "ClearWindows(" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ", " << c << ")\n";
      Paint_ClearWindows(x0, y0, x1, y1, c);
      model_.clear_windows(x0, y0, x1, y1, c);
    } else if (op < 37) {
      draw_image();
    } else if (op < 39) {
      // One byte per cell, as draw_bitmap reads them.
      std::vector<unsigned char> bytes(size_t{model_.width_byte} * model_.height_byte);
      const uint64_t salt = rng_();
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i + salt) * 0x9E3779B97F4A7C15u >> 56);
      log_ << "DrawBitMap\n";
      Paint_DrawBitMap(bytes.data());
      model_.draw_bitmap(bytes);
    } else if (op < 55) {
      const uint16_t px = x(), py = y(), c = color();
      const uint32_t n = size(1), s = style();
      log_ << "DrawPoint(" << px << ", " << py << ", " << c << ", " << n << ", " << s << ")\n";
      Paint_DrawPoint(px, py, c, static_cast<DOT_PIXEL>(n), static_cast<DOT_STYLE>(s));
      model_.draw_point(px, py, c, n, s);
    } else if (op < 72) {
      const uint16_t x0 = x(), y0 = y(), x1 = x(), y1 = y(), c = color();
      // A line has as many points as its longer side plus one: (0, 0) to (3, 1) has 4.
      const uint32_t n = size(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1);
      const uint32_t s = chance(50) ? 1 : chance(80) ? 0 : uint32_t(between(2, 9));
      log_ << "DrawLine(" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ", " << c << ", " << n << ", " << s << ")\n";
      Paint_DrawLine(x0, y0, x1, y1, c, static_cast<DOT_PIXEL>(n), static_cast<LINE_STYLE>(s));
      model_.draw_line(x0, y0, x1, y1, c, n, s);
    } else if (op < 85) {
      const uint16_t x0 = x(), y0 = y(), x1 = x(), y1 = y(), c = color();
      const uint32_t fill = chance(50) ? 1 : chance(80) ? 0 : uint32_t(between(2, 9));
      // Filled, there are y1 - y0 lines of |x1 - x0| + 1 points; as an outline, two such lines and
      // two vertical ones. From (0, 0) to (10, 5) the outline counts 11 * 2 + 10 = 32. The
      // vertical part is added for filled ones too, which merely makes the estimate larger.
      const int64_t rows = fill ? std::max(0, y1 - y0) : 2;
      const uint32_t n = size((std::abs(x1 - x0) + 1) * rows + 2 * std::abs(y1 - y0));
      log_ << "DrawRectangle(" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ", " << c << ", " << n << ", "
           << fill << ")\n";
      Paint_DrawRectangle(x0, y0, x1, y1, c, static_cast<DOT_PIXEL>(n), static_cast<DRAW_FILL>(fill));
      model_.draw_rectangle(x0, y0, x1, y1, c, n, fill);
    } else {
      draw_circle();
    }
  }

  // Writes straight into the descriptor, as a caller may: the logical size no longer matching
  // the buffer, or a mirroring value that no operation would store.
  void poke() {
    // With a mirroring value from 4 to 7 the model draws no pixels until a new image or an
    // accepted SetMirroring replaces it.
    if (chance(30)) {
      const auto m = static_cast<uint16_t>(between(4, 7));
      log_ << "Paint.Mirror = " << m << "\n";
      Paint.Mirror = model_.mirror = m;
      return;
    }
    // Up to 4 beyond the memory size, so some pixels pass the logical check and fail the memory
    // check, which prints a message. The sizes last until the next new image or accepted
    // SetRotate.
    const auto w = static_cast<uint16_t>(between(0, std::min(model_.width_memory + 4, 40)));
    const auto h = static_cast<uint16_t>(between(0, std::min(model_.height_memory + 4, 40)));
    log_ << "Paint.Width, Paint.Height = " << w << ", " << h << "\n";
    // Descriptor and model are set together; changing one alone would show up as a difference.
    Paint.Width = model_.width = w;
    Paint.Height = model_.height = h;
  }

  void draw_image() {
    uint16_t w = static_cast<uint16_t>(between(0, 30)), h = static_cast<uint16_t>(between(0, 30));
    // A strip longer than 255 pixels, wider than the small canvases.
    if (chance(10)) w = 300, h = 1;
    std::vector<unsigned char> image(2 * size_t{w} * h);
    for (auto &b : image) b = static_cast<unsigned char>(between(0, 255));
    // Mostly near the memory size, as that is what draw_image clips against; on a turned canvas it
    // differs from the logical size.
    const uint16_t x0 = chance(80) ? coordinate(model_.width_memory) : x(),
                   y0 = chance(80) ? coordinate(model_.height_memory) : y();
    log_ << "DrawImage(" << x0 << ", " << y0 << ", " << w << ", " << h << ")\n";
    Paint_DrawImage(image.data(), x0, y0, w, h);
    model_.draw_image(image, x0, y0, w, h);
  }

  void draw_circle() {
    const uint16_t cx = x(), cy = y(), c = color();
    const uint32_t fill = chance(45) ? 1 : chance(80) ? 0 : uint32_t(between(2, 9));
    uint16_t r;
    const int kind = between(0, 99);
    if (kind < 60) {
      r = static_cast<uint16_t>(between(0, 40));
    } else if (kind < 80) {
      // Larger accepted radii are kept for circles that are not filled: filling one of 8345 would
      // take about two hundred million points. Filled ones with `kind` from 80 on get a refused
      // radius instead.
      r = static_cast<uint16_t>(between(0, 300));
    } else if (kind < 92 && fill != 1) {
      // 8345 is the largest radius the model accepts and 8346 the first it refuses, so both are
      // chosen often.
      r = static_cast<uint16_t>(chance(30) ? 8345 : between(1000, 8345));
    } else {
      r = static_cast<uint16_t>(chance(50) ? between(8346, 65535) : 8346);
    }
    // A filled circle ignores the size. Otherwise there are eight points per step and at most r +
    // 1 steps.
    const uint32_t n = fill == 1 ? 1 : size(8 * (r + 1));
    log_ << "DrawCircle(" << cx << ", " << cy << ", " << r << ", " << c << ", " << n << ", " << fill << ")\n";
    Paint_DrawCircle(cx, cy, r, c, static_cast<DOT_PIXEL>(n), static_cast<DRAW_FILL>(fill));
    model_.draw_circle(cx, cy, r, c, n, fill);
  }

  // Failures are kept and reported once the sequence is over, outside any capture.
  void check_step(const std::string &printed) {
    if (printed != model_.printed) {
      std::ostringstream out;
      out << "printed " << printed.size() << " bytes, the model " << model_.printed.size();
      // This form of mismatch ends with the shorter text, so when one is the beginning of the
      // other, the position is the shorter length and both substr calls below stay within range.
      const size_t at = std::mismatch(printed.begin(), printed.end(), model_.printed.begin(), model_.printed.end())
                            .first - printed.begin();
      out << "; first difference at byte " << at << ": \"" << printed.substr(at > 40 ? at - 40 : 0, 80)
          << "\" vs \"" << model_.printed.substr(at > 40 ? at - 40 : 0, 80) << "\"";
      failure_ = out.str();
    }
    // Emptied after each step, so a message is compared with the operation that caused it.
    model_.printed.clear();
    // Cells are looked at when the texts agree, so the first difference found is the one reported.
    if (failure_.empty()) check_cells();
  }

  void check_cells() {
    // Both buffers are compared, so a write to the one not selected is found as well.
    for (int b = 0; b < 2; ++b) {
      const auto &cells = model_.buffers[size_t(b)];
      // Guards come first: a write outside the buffer could leave all its cells correct.
      if (!canvases_[b]->guards_intact()) {
        failure_ = "a guard cell of buffer " + std::to_string(b) + " written";
        return;
      }
      for (size_t i = 0; i < cells.size(); ++i) {
        if (cells_of(b)[i] != cells[i]) {
          std::ostringstream out;
          // An empty buffer has no cells, so the division by the memory width is not reached with
          // a width of 0. The index and position are decimal, the two values hexadecimal.
          out << "buffer " << b << " cell " << i << " (x " << i % model_.width_memory << ", y "
              << i / model_.width_memory << "): " << std::hex << cells_of(b)[i] << ", the model " << cells[i];
          failure_ = out.str();
          return;
        }
      }
    }
  }

  void check_state() {
    // Filled by position, so the values must follow the order of PAINT's members. The image
    // pointer shows whether the library selected the same buffer as the model.
    const PAINT expected = {cells_of(model_.image),  model_.width,      model_.height,       model_.width_memory,
                            model_.height_memory,    model_.color,      model_.rotate,       model_.mirror,
                            model_.width_byte,       model_.height_byte, model_.depth,       0};
    const bool same = Paint.Image == expected.Image && Paint.Width == expected.Width &&
                      Paint.Height == expected.Height && Paint.WidthMemory == expected.WidthMemory &&
                      Paint.HeightMemory == expected.HeightMemory && Paint.Color == expected.Color &&
                      Paint.Rotate == expected.Rotate && Paint.Mirror == expected.Mirror &&
                      Paint.WidthByte == expected.WidthByte && Paint.HeightByte == expected.HeightByte &&
                      Paint.Depth == expected.Depth && Paint.Mode == 0;
    if (!same) failure_ = "the descriptor differs from the model's";
  }

  std::mt19937_64 rng_;
  // Holds the expected state and also supplies the sizes from which the random arguments are
  // chosen.
  paint_model::Model model_;
  std::array<std::unique_ptr<canvas_test::Canvas>, 2> canvases_;
  std::ostringstream log_;
  // Empty as long as library and model agree; run and the checks use it as their signal to stop.
  std::string failure_;
};

TEST(ShapesDifferential, RandomSequencesMatchTheModel) {
  // The number of sequences is set by the build. Seeds count up from 1, so repeated runs try the
  // same sequences.
  constexpr uint64_t kSequences = LCD_DIFFERENTIAL_SEQUENCES;
  int failures = 0;
  // Ends after three failing seeds, which keeps the output short when one fault breaks many
  // sequences.
  for (uint64_t seed = 1; seed <= kSequences && failures < 3; ++seed) {
    const std::string failure = Sequence(seed).run();
    if (!failure.empty()) {
      ++failures;
      ADD_FAILURE() << "seed " << seed << ":\n" << failure;
    }
  }
}

}  // namespace
