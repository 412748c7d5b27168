// lcd_iconsheet: the six buttons of examples/image.cpp drawn with Paint_DrawImage onto one canvas
// and written as a PNG, to look at the artwork as the library shows it.
#include <cstdint>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_png.h"
#include "image.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "strict_number.h"
#include "whole_file.h"

namespace {

constexpr uint16_t kIcon = 150;
constexpr uint16_t kGap = 10;
constexpr uint16_t kColumns = 3;
constexpr uint16_t kRows = 2;
// Three cells of 150 + 10 and one closing gap give 490; the rows below give 2 * 160 + 10 = 330.
// The gap therefore runs round the outside of the sheet as well as between the buttons.
constexpr uint16_t kWidth = kColumns * (kIcon + kGap) + kGap;
constexpr uint16_t kHeight = kRows * (kIcon + kGap) + kGap;
constexpr uint16_t kBackground = 0xFFFF;
// At scale 8 the sheet is 3920 x 2640 pixels (31 MB); more helps no one.
constexpr int kMaxScale = 8;
constexpr const char* kUsage = "usage: lcd_iconsheet OUT.png [SCALE]";

int usage_error(const std::string& text) { return host_io::usage_error("lcd_iconsheet", text); }

}  // namespace

int main(int argc, char** argv) {
  const std::string help = std::string(kUsage) +
                           "\nDraws the six gesture buttons with Paint_DrawImage onto OUT.png, each pixel SCALE x SCALE\n"
                           "(1 to 8, default 1). Exit status: 0 written, 1 not written, 2 usage error.\n";
  const host_io::CommandLine line = host_io::parse_command_line("lcd_iconsheet", help.c_str(), argc, argv, {});
  if (line.done()) return line.exit_status;
  // A negative SCALE is an operand, refused as such below.
  const std::vector<std::string>& args = line.operands;
  if (args.empty() || args.size() > 2) return usage_error(args.empty() ? "no output file given" : "too many arguments");
  int scale = 1;
  // The count is tested first, so args[1] is read only when it exists; with a single operand scale
  // keeps its 1.
  if (args.size() == 2 && !host_io::parse_whole(args[1], 1, kMaxScale, &scale)) {
    return usage_error("SCALE must be a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" +
                       host_io::shown(args[1]) + "'");
  }
  std::string why;
  // Tried before any drawing, so a bad path is reported without the work being done first.
  if (!host_io::check_writable(args[0], &why)) {
    std::cerr << "lcd_iconsheet: cannot write " << host_io::shown(args[0]) << ": " << why << '\n';
    return 2;
  }
  // The order here is the reading order on the sheet: the first three fill the top row, the rest
  // the bottom one.
  const unsigned char* const icons[] = {gImage_up,   gImage_down,       gImage_right,
                                        gImage_left, gImage_long_press, gImage_double_click};
  // One 16-bit cell per pixel. The Paint functions draw into this memory through the pointer given
  // to Paint_NewImage, and write_canvas_png is handed no buffer of its own, so the vector must
  // keep its size and stay alive until the PNG is written.
  std::vector<uint16_t> buffer(size_t{kWidth} * kHeight);
  Paint_NewImage(buffer.data(), kWidth, kHeight, 0, kBackground, 16);
  Paint_Clear(kBackground);
  for (size_t i = 0; i < std::size(icons); ++i) {
    // The remainder picks the column and the quotient the row. For i = 4 (long press) that is
    // column 1, row 1, so x = 10 + 1 * 160 = 170 and y = 170.
    const auto x = static_cast<uint16_t>(kGap + (i % kColumns) * (kIcon + kGap));
    const auto y = static_cast<uint16_t>(kGap + (i / kColumns) * (kIcon + kGap));
    Paint_DrawImage(icons[i], x, y, kIcon, kIcon);
  }
  std::string error;
  // Memory for the enlarged picture grows with the square of the scale, 64 times the pixels at
  // scale 8, so running out here gets its own message and status.
  try {
    if (!canvas_png::write_canvas_png(args[0], scale, &error)) {
      std::cerr << "lcd_iconsheet: " << host_io::one_line(error) << '\n';
      return 1;
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "lcd_iconsheet: out of memory for a sheet at scale " << scale << '\n';
    return 1;
  }
  std::cout << "lcd_iconsheet: wrote " << host_io::shown(args[0]) << '\n';
  return 0;
}
