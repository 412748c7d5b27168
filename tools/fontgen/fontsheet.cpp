// Draws every glyph of the built-in fonts onto one PNG, straight from the tables, so the artwork
// can be looked at: cells on alternating grey backgrounds, 16 glyphs a row, one block per font,
// and below each ASCII font two lines of sample text on white, to see how neighbours meet.
//
// usage: lcd_fontsheet OUT.png [SCALE [FONT...]]   (FONT: Font8 ... Font50, Font12CN, Font24CN)
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "fonts.h"
#include "fonts_large.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "pngio.h"
#include "strict_number.h"
#include "whole_file.h"

namespace {

// One font as a run of equally sized bitmaps (rows of (width + 7) / 8 bytes, MSB leftmost).
struct Block {
  std::string name;
  int width, height, count;
  // A plain function pointer with no context argument, so the font has to be fixed in the function
  // itself; the templates below do that.
  const uint8_t* (*glyph)(int i);
};

// Glyphs lie back to back, so the offset is pure arithmetic: a 17 x 24 font takes 3 bytes a row
// and 72 a glyph, putting glyph 2 at byte 144. `i` counts from code 32 and is not range-checked.
template <const sFONT* F>
const uint8_t* ascii_glyph(int i) {
  return F->table + i * ((F->Width + 7) / 8) * F->Height;
}

// Here `i` is a position in the table, not a character code; each entry carries its own bitmap in
// `matrix`.
template <const cFONT* F>
const uint8_t* cn_glyph(int i) {
  return reinterpret_cast<const uint8_t*>(F->table[i].matrix);
}

// The ASCII counts are written out by hand and must match the tables: 95 covers codes 32 to 126,
// and 96 adds code 127. The order here is also the order of the blocks on the sheet.
const std::vector<Block> kBlocks = {
    {"Font8", Font8.Width, Font8.Height, 95, ascii_glyph<&Font8>},
    {"Font12", Font12.Width, Font12.Height, 95, ascii_glyph<&Font12>},
    {"Font16", Font16.Width, Font16.Height, 95, ascii_glyph<&Font16>},
    {"Font20", Font20.Width, Font20.Height, 95, ascii_glyph<&Font20>},
    {"Font24", Font24.Width, Font24.Height, 95, ascii_glyph<&Font24>},
    {"Font48", Font48.Width, Font48.Height, 96, ascii_glyph<&Font48>},
    {"Font50", Font50.Width, Font50.Height, 96, ascii_glyph<&Font50>},
    {"Font12CN", Font12CN.Width, Font12CN.Height, Font12CN.size, cn_glyph<&Font12CN>},
    {"Font24CN", Font24CN.Width, Font24CN.Height, Font24CN.size, cn_glyph<&Font24CN>},
};

constexpr int kPerRow = 16;
// All nine fonts at scale 8 make a 4192 x 12696 picture (160 MB of pixels); more helps no one.
constexpr int kMaxScale = 8;
constexpr const char* kUsage = "usage: lcd_fontsheet OUT.png [SCALE [FONT...]]";
constexpr const char* kHelp =
    "Draws every glyph of the built-in fonts onto OUT.png, each pixel SCALE x SCALE (1 to 8, default 1).\n"
    "FONT names limit the sheet to those fonts: Font8 Font12 Font16 Font20 Font24 Font48 Font50\n"
    "Font12CN Font24CN. Exit status: 0 written, 1 not written, 2 usage error.\n";
constexpr int kGap = 6;
// Every character must be within 32 to 126, since its code less 32 is used as a glyph index. A
// line may hold at most kPerRow characters, or it would run past the width reserved for its block.
const char* const kSample[] = {"Hello, World! 42", "jumpy fox: 3.14;"};

// The count alone tells the two kinds apart, so a CN table has to stay below 95 entries or sample
// text would be drawn from it by ASCII index.
bool is_ascii(const Block& b) { return b.count >= 95; }
// Rounds a part-filled row up: 95 glyphs need 6 rows plus 2 of sample text, 27 entries need 2.
int rows(const Block& b) { return (b.count + kPerRow - 1) / kPerRow + (is_ascii(b) ? 2 : 0); }

int usage_error(const std::string& text) { return host_io::usage_error("lcd_fontsheet", text); }

// Works in two passes, one that measures the blocks and one that draws them. Both advance by
// rows(b) * b.height + kGap, and must keep doing so, or blocks would land outside the image.
// Positions are in unscaled pixels until pixel() multiplies them.
int draw_sheet(const std::string& out, int scale, const std::vector<Block>& blocks) {
  int width = 0, height = kGap;
  for (const Block& b : blocks) {
    // The widest font sets the width; Font8 alone, 5 x 8 pixels, gives 16 * 5 + 12 = 92 by 6 + 8 *
    // 8 + 6 = 76.
    width = std::max(width, kPerRow * b.width + 2 * kGap);
    height += rows(b) * b.height + kGap;
  }
  pngio::RgbImage img{width * scale, height * scale, {}};
  // Starting from white leaves the gaps and the unused cells of a last row blank without drawing
  // them.
  img.rgb.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3, 255);
  // Fills one scale x scale square with a grey level and does no bounds check, so callers must
  // stay inside the measured size.
  auto pixel = [&](int x, int y, uint8_t v) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx) {
        uint8_t* p = &img.rgb[(static_cast<size_t>(y * scale + dy) * static_cast<size_t>(img.width) +
                               static_cast<size_t>(x * scale + dx)) * 3];
        p[0] = p[1] = p[2] = v;
      }
  };
  int top = kGap;
  for (const Block& b : blocks) {
    const int row_bytes = (b.width + 7) / 8;
    // Set bits become black and clear bits take `paper`, so a glyph's whole cell is painted, not
    // just its ink.
    auto draw = [&](int i, int x0, int y0, uint8_t paper) {
      const uint8_t* bits = b.glyph(i);
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          pixel(x0 + x, y0 + y, bits[y * row_bytes + x / 8] & (0x80 >> (x % 8)) ? 0 : paper);
    };
    // Adding the row number shifts the pattern by one on each row, which makes a chequerboard:
    // glyph 0 gets 230 and glyph 16, right below it, gets 205. With `i` alone the even row length
    // would give vertical stripes.
    for (int i = 0; i < b.count; ++i)
      draw(i, kGap + i % kPerRow * b.width, top + i / kPerRow * b.height, (i + i / kPerRow) % 2 ? 205 : 230);
    // The sample lines start just below the glyph rows; 'H' is code 72, so it draws glyph 40.
    if (is_ascii(b))
      for (int line = 0; line < 2; ++line)
        for (int k = 0; kSample[line][k] != 0; ++k)
          draw(kSample[line][k] - 32, kGap + k * b.width, top + ((b.count + kPerRow - 1) / kPerRow + line) * b.height,
               255);
    top += rows(b) * b.height + kGap;
  }
  std::string error;
  if (!pngio::write_png(out, img, &error)) {
    std::fprintf(stderr, "lcd_fontsheet: %s\n", host_io::one_line(error).c_str());
    return 1;
  }
  std::printf("lcd_fontsheet: wrote %s (%d x %d)\n", host_io::shown(out).c_str(), img.width, img.height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string help = std::string(kUsage) + "\n" + kHelp;
  const host_io::CommandLine line = host_io::parse_command_line("lcd_fontsheet", help.c_str(), argc, argv, {});
  if (line.done()) return line.exit_status;
  // A negative SCALE is an operand, refused as such below.
  const std::vector<std::string>& args = line.operands;
  if (args.empty()) return usage_error("no output file given");
  int scale = 1;
  // A second operand is always taken as SCALE, so naming fonts requires giving a scale first.
  if (args.size() > 1 && !host_io::parse_whole(args[1], 1, kMaxScale, &scale)) {
    return usage_error("SCALE must be a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" +
                       host_io::shown(args[1]) + "'");
  }
  std::vector<Block> blocks;
  // Checks all names before anything is drawn, so one misspelt font refuses the whole command.
  for (size_t i = 2; i < args.size(); ++i) {
    const auto known = std::find_if(kBlocks.begin(), kBlocks.end(), [&](const Block& b) { return b.name == args[i]; });
    if (known == kBlocks.end()) return usage_error("no font named '" + host_io::shown(args[i]) + "'");
  }
  // Walking kBlocks rather than the arguments keeps the table's order and draws a font once even
  // if it is named twice.
  for (const Block& b : kBlocks)
    if (args.size() <= 2 || std::find(args.begin() + 2, args.end(), b.name) != args.end()) blocks.push_back(b);
  std::string why;
  // Tested before the sheet is built, so an unusable path costs no drawing and ends with status 2;
  // a write that fails later gives 1.
  if (!host_io::check_writable(args[0], &why)) {
    std::fprintf(stderr, "lcd_fontsheet: cannot write %s: %s\n", host_io::shown(args[0]).c_str(), why.c_str());
    return 2;
  }
  // The pixel buffer grows with the square of the scale, so running out of memory is reported as a
  // failure instead of ending the program abruptly.
  try {
    return draw_sheet(args[0], scale, blocks);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lcd_fontsheet: out of memory for a sheet at scale %d\n", scale);
    return 1;
  }
}
