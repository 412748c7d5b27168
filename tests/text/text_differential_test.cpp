// Random text operations on random canvases, each run by the library and by the reference model:
// after every operation the cells and the printed lines must be equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "paint_model.h"
#include "text_model.h"
#include "text_support.h"

namespace {

// Seeds run from 1 to 60 with 40 operations each, so a full pass makes 2400 comparisons. The
// canvas and its operations follow from the seed alone.
constexpr int kCanvases = 60;
constexpr int kOperationsPerCanvas = 40;

// Pointers rather than copies, because the model tells Font48 and Font50 from the rest by address;
// a copied font would count as one with 95 glyphs.
const sFONT *const kFonts[] = {&Font8, &Font12, &Font16, &Font20, &Font24, &Font48, &Font50};
const cFONT *const kChineseFonts[] = {&Font12CN, &Font24CN};

// Makes random bytes readable in a failure trace. Quotes, backslashes and bytes outside 32 to 126
// become unpadded hex, so byte 10 prints as \xa.
std::string quoted(const std::string &bytes) {
  std::ostringstream out;
  out << '"';
  for (const char c : bytes) {
    // Where char is signed, 0xE9 would be negative and print as ffffffe9; going through unsigned
    // char keeps it at e9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && byte != '"' && byte != '\\') {
      out << c;
    } else {
      out << "\\x" << std::hex << unsigned{byte} << std::dec;
    }
  }
  out << '"';
  return out.str();
}

// The bytes of `text` and a terminator, in storage of exactly that size.
std::vector<char> terminated(const std::string &text) {
  // With no spare capacity behind the terminator, a memory checker can notice a library read past
  // the end of the text.
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  return bytes;
}

// All choices come from one engine, so a seed fixes the whole sequence. Adding, removing or
// reordering a draw changes what every later draw of that seed yields.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}

  // Both bounds are included, so callers pass the last valid value, not one past it.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <typename T, size_t N>
  T pick(const T (&items)[N]) {
    return items[between(0, static_cast<int>(N) - 1)];
  }

  // Mostly inside the canvas, often on its edges, sometimes far outside or wrapped below zero.
  uint16_t coordinate(int limit) {
    // The limit itself is tried because the range tests accept it; limit + 1 is the first value
    // they report.
    switch (between(0, 7)) {
      case 0:
        return 0;
      case 1:
        return static_cast<uint16_t>(limit - 1);
      case 2:
        return static_cast<uint16_t>(limit);
      case 3:
        return static_cast<uint16_t>(limit + 1);
      case 4:
        return static_cast<uint16_t>(between(0, 65535));
      // Close to the 16-bit wrap. Two-byte text has no range test, so a cell started at x 65530
      // has its column 6 cut to x 0 and becomes visible again.
      case 5:
        return static_cast<uint16_t>(65535 - between(0, 40));
      default:
        return static_cast<uint16_t>(between(0, limit));
    }
  }

  uint16_t colour() {
    // 0xFFFF is drawn far more often than chance would give because as a background it means
    // transparent. As ink it is painted like other colours.
    if (chance(35)) {
      return 0xFFFF;
    }
    return chance(15) ? 0x0000 : static_cast<uint16_t>(between(0, 0xFFFF));
  }

  std::string ascii_text() {
    // One text in ten is empty, and the long ones reach 120 characters so that lines wrap and the
    // pen returns to the start.
    const int length = chance(10) ? 0 : chance(60) ? between(1, 12) : between(13, 120);
    std::string text;
    for (int i = 0; i < length; ++i) {
      // Zero is left out: it would end the text for the library, which gets a char pointer, while
      // the model goes on to the size of the std::string.
      text += static_cast<char>(chance(75) ? between(32, 126) : between(1, 255));
    }
    return text;
  }

  // Entries of the font, ASCII and two-byte codes it lacks, and sometimes a lead byte at the end.
  std::string chinese_text(const cFONT &font) {
    const int tokens = chance(10) ? 0 : between(1, 16);
    std::string text;
    for (int i = 0; i < tokens; ++i) {
      // Drawn even when the token turns out not to use it, so the number of draws before the
      // switch is the same for each token.
      const CH_CN &entry = font.table[between(0, font.size - 1)];
      switch (between(0, 3)) {
        case 0:
        case 1:
          text += static_cast<char>(entry.index[0]);
          // An ASCII entry stands for one byte of text. Its second index byte is not part of the
          // code and must not be added.
          if (entry.index[0] >= 0x80) {
            text += static_cast<char>(entry.index[1]);
          }
          break;
        case 2:
          text += static_cast<char>(between(1, 127));
          break;
        default:
          text += static_cast<char>(between(0x80, 0xFF));
          text += static_cast<char>(between(1, 0xFF));
          break;
      }
    }
    // Each token before this is complete, so the added byte has no partner and both sides must
    // stop at it.
    if (chance(20)) {
      text += static_cast<char>(between(0x80, 0xFF));
    }
    return text;
  }

  int32_t integer() {
    constexpr int32_t kNotable[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1,
                                    1, 9, 10, -10};
    if (chance(30)) {
      return pick(kNotable);
    }
    // The unsigned distribution covers all 32 bits, and the cast then spreads the values over
    // negative and positive numbers.
    return chance(50) ? between(-1000, 1000)
                      : static_cast<int32_t>(std::uniform_int_distribution<uint32_t>()(engine_));
  }

  double real() {
    // 2.996 and 2.9996 tell cutting from rounding: with two decimals they are first printed with
    // three, as 2.996 and 3.000, and end as 2.99 and 3.00.
    constexpr double kNotable[] = {std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e308,
                                   -1e308,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   0.0,
                                   -0.0,
                                   2.9996,
                                   2.996,
                                   3.14159,
                                   -0.0049};
    if (chance(30)) {
      return pick(kNotable);
    }
    const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(engine_);
    // Scaling by a random power of ten gives tiny and huge numbers equal weight; a uniform draw
    // over the whole range would hardly ever be small.
    return mantissa * std::pow(10.0, between(-8, 24));
  }

  uint8_t decimals() {
    if (chance(70)) {
      return static_cast<uint8_t>(between(0, 6));
    }
    // The upper group reaches the 254-character cut. For 1.5 it starts at 252 decimals, where the
    // text with its extra digit has 255 characters.
    return static_cast<uint8_t>(chance(60) ? between(7, 60) : between(200, 255));
  }

  uint8_t byte() { return static_cast<uint8_t>(between(0, 255)); }

 private:
  std::mt19937 engine_;
};

// One operation, as the library call, the model call and a line to tell which it was.
struct Operation {
  std::string description;
  std::function<void()> library;
  std::function<void(paint_model::Model &)> model;
};

// Draws all the arguments first and then binds them into both calls, so library and model get the
// same values. The closures copy texts and numbers because they run after this function has
// returned.
Operation random_operation(Random &random, int width, int height) {
  const uint16_t x = random.coordinate(width);
  const uint16_t y = random.coordinate(height);
  const uint16_t background = random.colour();
  const uint16_t ink = random.colour();
  // A reference to a global font, captured by reference below so that the model still sees the
  // original address.
  const sFONT &font = *random.pick(kFonts);
  std::ostringstream where;
  where << " at " << x << "," << y << " font " << font.Width << "x" << font.Height << " background " << background
        << " ink " << ink;
  switch (random.between(0, 5)) {
    case 0: {
      const auto code = static_cast<char>(random.byte());
      // Paint_DrawChar takes ink before background, while the other operations take background
      // before ink. The model's functions keep the same difference.
      return {"char " + quoted(std::string(1, code)) + where.str(),
              [=, &font] { Paint_DrawChar(x, y, code, &font, ink, background); },
              [=, &font](paint_model::Model &c) {
                text_model::draw_char(c, x, y, static_cast<unsigned char>(code), font, ink, background);
              }};
    }
    case 1: {
      const std::string text = random.ascii_text();
      return {"string " + quoted(text) + where.str(),
              [=, &font] { Paint_DrawString_EN(x, y, terminated(text).data(), &font, background, ink); },
              [=, &font](paint_model::Model &c) { text_model::draw_string_en(c, x, y, text, font, background, ink); }};
    }
    case 2: {
      const cFONT &chinese = *random.pick(kChineseFonts);
      const std::string text = random.chinese_text(chinese);
      return {"chinese " + quoted(text) + where.str() + " (CN font " + std::to_string(chinese.Height) + ")",
              [=, &chinese] { Paint_DrawString_CN(x, y, terminated(text).data(), &chinese, background, ink); },
              [=, &chinese](paint_model::Model &c) {
                text_model::draw_string_cn(c, x, y, text, chinese, background, ink);
              }};
    }
    case 3: {
      const int32_t number = random.integer();
      return {"number " + std::to_string(number) + where.str(),
              [=, &font] { Paint_DrawNum(x, y, number, &font, background, ink); },
              [=, &font](paint_model::Model &c) { text_model::draw_num(c, x, y, number, font, background, ink); }};
    }
    case 4: {
      const double number = random.real();
      const uint8_t decimals = random.decimals();
      std::ostringstream what;
      // Seventeen significant digits identify a double exactly, so the number in a trace can be
      // used to repeat the case.
      what.precision(17);
      what << "float " << number << " decimals " << unsigned{decimals};
      return {what.str() + where.str(),
              [=, &font] { Paint_DrawFloatNum(x, y, number, decimals, &font, background, ink); },
              [=, &font](paint_model::Model &c) {
                text_model::draw_float(c, x, y, number, decimals, font, background, ink);
              }};
    }
    default: {
      // The date is random too but is not handed to the model, so a date that affected the drawing
      // would show as a mismatch. Braces evaluate left to right, which keeps the order of the
      // draws fixed.
      const PAINT_TIME time{static_cast<uint16_t>(random.between(0, 65535)), random.byte(), random.byte(),
                            random.byte(), random.byte(), random.byte()};
      const text_model::Time fields{time.Hour, time.Min, time.Sec};
      return {"clock " + std::to_string(time.Hour) + ":" + std::to_string(time.Min) + ":" + std::to_string(time.Sec) +
                  where.str(),
              [=, &font] { Paint_DrawTime(x, y, &time, &font, background, ink); },
              [=, &font](paint_model::Model &c) { text_model::draw_time(c, x, y, fields, font, background, ink); }};
    }
  }
}

TEST(TextDifferential, RandomOperationsMatchTheModel) {
  constexpr int kRotations[] = {0, 90, 180, 270};
  for (int seed = 1; seed <= kCanvases; ++seed) {
    Random random(static_cast<unsigned>(seed));
    uint16_t width = 172;
    uint16_t height = 320;
    if (!random.chance(20)) {
      // Sizes of 1 to 12 are often smaller than a single character cell, which exercises clipping
      // and the cases where no line fits.
      width = static_cast<uint16_t>(random.chance(20) ? random.between(1, 12) : random.between(13, 220));
      height = static_cast<uint16_t>(random.chance(20) ? random.between(1, 12) : random.between(13, 220));
    }
    const auto rotate = static_cast<uint16_t>(random.pick(kRotations));
    const auto mirror = static_cast<uint8_t>(random.between(0, 3));
    const uint16_t depth = random.chance(15) ? 1 : 16;
    // Library and model start from the same random cells, so a stray write or a skipped one is
    // unlikely to go unnoticed.
    std::vector<uint16_t> contents(size_t{width} * height);
    for (uint16_t &cell : contents) {
      cell = static_cast<uint16_t>(random.between(0, 0xFFFF));
    }
    canvas_test::Canvas canvas(width, height, contents);
    paint_model::Model model;
    model.buffers = {contents};
    model.new_image(0, width, height, rotate, 0, depth);
    model.set_mirroring(mirror);
    // Output of the setup calls is captured and dropped; only the text operations have their
    // messages compared.
    text_test::printed([&] {
      Paint_NewImage(canvas.cells(), width, height, rotate, 0, depth);
      Paint_SetMirroring(mirror);
    });
    for (int step = 0; step < kOperationsPerCanvas; ++step) {
      // Coordinates are chosen around the model's width and height, the values its range tests
      // use, not around the local ones passed to new_image.
      const Operation operation = random_operation(random, model.width, model.height);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << ", canvas " << width << "x" << height
                                      << " rotate " << rotate << " mirror " << unsigned{mirror} << " depth " << depth
                                      << ": " << operation.description);
      // The model appends its messages, so those of the previous step must go before this one is
      // compared.
      model.printed.clear();
      operation.model(model);
      const std::string printed = text_test::printed(operation.library);
      // The canvas carries over from step to step. ASSERT stops at the first difference, since
      // every later comparison would start from cells that already disagree.
      ASSERT_EQ(printed, model.printed);
      ASSERT_EQ(canvas.contents(), model.buffers[0]);
    }
  }
}

}  // namespace
