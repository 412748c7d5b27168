// Draws a list of commands with the C library directly and writes the canvas's cells, so the
// Python tests can compare the package's pixels with the library's own.
//
// Input, one command a line: first "canvas WIDTH HEIGHT ROTATE MIRROR BACKGROUND", then any of
//   clear C | pixel X Y C | point X Y C SIZE | line X0 Y0 X1 Y1 C WIDTH DOTTED
//   rectangle X0 Y0 X1 Y1 C WIDTH FILL | circle X Y R C WIDTH FILL
//   text FONT X Y BACKGROUND INK HEX | number FONT X Y BACKGROUND INK VALUE
//   float FONT X Y BACKGROUND INK DECIMALS VALUE | time FONT X Y BACKGROUND INK H M S
// (HEX: the text's bytes in hexadecimal). The cells, as stored in native byte order, go to the
// file named by the one argument; what the library prints goes to standard output as usual.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "fonts_large.h"

namespace {

const std::map<std::string, const sFONT *> kAscii = {{"FONT8", &Font8},   {"FONT12", &Font12}, {"FONT16", &Font16},
                                                     {"FONT20", &Font20}, {"FONT24", &Font24}, {"FONT48", &Font48},
                                                     {"FONT50", &Font50}};
const std::map<std::string, const cFONT *> kTwoByte = {{"FONT12CN", &Font12CN}, {"FONT24CN", &Font24CN}};

std::string unhex(const std::string &hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: paint_reference CELLS_FILE < COMMANDS\n";
    return 2;
  }
  std::vector<uint16_t> cells;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    unsigned a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    if (op == "canvas") {
      in >> a >> b >> c >> d >> e;
      cells.assign(static_cast<size_t>(a) * b, static_cast<uint16_t>((e << 8) | (e >> 8)));
      Paint_NewImage(cells.data(), a, b, c, 0xFFFF, 16);
      Paint.Mirror = d;
    } else if (op == "clear") {
      in >> a;
      Paint_Clear(static_cast<uint16_t>((a << 8) | (a >> 8)));
    } else if (op == "pixel") {
      in >> a >> b >> c;
      Paint_SetPixel(a, b, c);
    } else if (op == "point") {
      in >> a >> b >> c >> d;
      Paint_DrawPoint(a, b, c, static_cast<DOT_PIXEL>(d), DOT_FILL_AROUND);
    } else if (op == "line") {
      in >> a >> b >> c >> d >> e >> f >> g;
      Paint_DrawLine(a, b, c, d, e, static_cast<DOT_PIXEL>(f), g ? LINE_STYLE_DOTTED : LINE_STYLE_SOLID);
    } else if (op == "rectangle") {
      in >> a >> b >> c >> d >> e >> f >> g;
      Paint_DrawRectangle(a, b, c, d, e, static_cast<DOT_PIXEL>(f), g ? DRAW_FILL_FULL : DRAW_FILL_EMPTY);
    } else if (op == "circle") {
      in >> a >> b >> c >> d >> e >> f;
      Paint_DrawCircle(a, b, c, d, static_cast<DOT_PIXEL>(e), f ? DRAW_FILL_FULL : DRAW_FILL_EMPTY);
    } else {
      std::string font;
      in >> font >> a >> b >> c >> d;
      if (op == "text") {
        std::string hex;
        in >> hex;
        const std::string text = unhex(hex);
        if (kAscii.count(font)) {
          Paint_DrawString_EN(a, b, text.c_str(), kAscii.at(font), c, d);
        } else {
          Paint_DrawString_CN(a, b, text.c_str(), kTwoByte.at(font), c, d);
        }
      } else if (op == "number") {
        long value = 0;
        in >> value;
        Paint_DrawNum(a, b, static_cast<int32_t>(value), kAscii.at(font), c, d);
      } else if (op == "float") {
        double value = 0;
        in >> e >> value;
        Paint_DrawFloatNum(a, b, value, static_cast<uint8_t>(e), kAscii.at(font), c, d);
      } else if (op == "time") {
        in >> e >> f >> g;
        const PAINT_TIME t{0, 0, 0, static_cast<uint8_t>(e), static_cast<uint8_t>(f), static_cast<uint8_t>(g)};
        Paint_DrawTime(a, b, &t, kAscii.at(font), c, d);
      } else {
        std::cerr << "paint_reference: unknown command " << op << '\n';
        return 2;
      }
    }
  }
  std::FILE *out = std::fopen(argv[1], "wb");
  const bool written = out != nullptr && std::fwrite(cells.data(), sizeof(uint16_t), cells.size(), out) == cells.size();
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
