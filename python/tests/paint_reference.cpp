// Draws a list of commands with the C library directly and writes the canvas's cells, so the
// Python tests can compare the package's pixels with the library's own.
//
// Input, one command a line: first "canvas WIDTH HEIGHT ROTATE MIRROR BACKGROUND", then any of
//   clear C | pixel X Y C | point X Y C SIZE | line X0 Y0 X1 Y1 C WIDTH DOTTED
//   rectangle X0 Y0 X1 Y1 C WIDTH FILL | circle X Y R C WIDTH FILL
//   text FONT X Y BACKGROUND INK HEX | number FONT X Y BACKGROUND INK VALUE
//   float FONT X Y BACKGROUND INK DECIMALS VALUE | time FONT X Y BACKGROUND INK H M S
//   utext UFONT X Y BACKGROUND INK HEX | utextbox UFONT X Y W H BACKGROUND INK ALIGN HEX
//   loadfont SLOT PATH FACE SIZE BPP CP,CP,... (hexadecimal) | chain SLOT UFONT UFONT
//   image PATH X Y W H FIT DITHER | gif PATH FRAMES X Y W H FIT DITHER
//   smooth SHAPE COLOR OPACITY ROUND ARGS... | fillalpha X0 Y0 X1 Y1 COLOR ALPHA
//   rotated FILE W H PX PY CX CY ANGLE SCALE BILINEAR KEY
// (HEX: the text's bytes in hexadecimal; UFONT: a shipped Unicode font's name or a SLOT; FILE: an
// RGB565 image, low byte first). The cells, as stored in native byte order, go to the
// file named by the one argument; what the library prints goes to standard output as usual.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "GUI_Image.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "GUI_Transform.h"
#include "font_file.h"
#include "fonts_large.h"
#include "ufonts.h"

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

// Shipped Unicode fonts by name, and the fonts loadfont and chain made, by slot.
std::map<std::string, uFONT> unicode_fonts = [] {
  std::map<std::string, uFONT> fonts;
  for (const uFONT *font : UFONTS_SHIPPED) fonts.emplace(font->name, *font);
  return fonts;
}();

std::vector<uint32_t> code_list(const std::string &list) {
  std::vector<uint32_t> cps;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) cps.push_back(static_cast<uint32_t>(std::stoul(item, nullptr, 16)));
  return cps;
}

std::vector<unsigned char> whole_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The commands of the text, image, smooth and transform libraries; false for an unknown one.
bool draw_more(const std::string &op, std::istringstream &in) {
  int32_t x = 0, y = 0;
  unsigned w = 0, h = 0, fit = 0, dither = 0, bg = 0, ink = 0;
  std::string name, path, hex;
  if (op == "utext") {
    in >> name >> x >> y >> bg >> ink >> hex;
    Paint_DrawText(x, y, unhex(hex).c_str(), &unicode_fonts.at(name), static_cast<uint16_t>(bg),
                   static_cast<uint16_t>(ink));
  } else if (op == "utextbox") {
    unsigned align = 0;
    in >> name >> x >> y >> w >> h >> bg >> ink >> align >> hex;
    Paint_DrawTextBox(x, y, static_cast<int32_t>(w), static_cast<int32_t>(h), unhex(hex).c_str(),
                      &unicode_fonts.at(name), static_cast<uint16_t>(bg), static_cast<uint16_t>(ink),
                      static_cast<TEXT_ALIGN>(align));
  } else if (op == "loadfont") {
    int face = 0, size = 0, bpp = 0;
    std::string list;
    in >> name >> path >> face >> size >> bpp >> list;
    const std::vector<uint32_t> cps = code_list(list);
    char reason[256];
    const uFONT *font = lcd_font_load_file(path.c_str(), face, size, bpp, cps.data(), cps.size(), name.c_str(),
                                           reason, sizeof reason);
    if (font == nullptr) throw std::runtime_error(reason);
    unicode_fonts[name] = *font;  // kept to the end of the program
  } else if (op == "chain") {
    std::string base, next;
    in >> name >> base >> next;
    uFONT font = unicode_fonts.at(base);
    font.fallback = &unicode_fonts.at(next);
    unicode_fonts[name] = font;
  } else if (op == "image" || op == "gif") {
    unsigned frames = 0;
    in >> path;
    if (op == "gif") in >> frames;
    in >> x >> y >> w >> h >> fit >> dither;
    const IMAGE_PLACE place{x, y, static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<IMAGE_FIT>(fit),
                            static_cast<IMAGE_DITHER>(dither)};
    if (op == "image") {
      GUI_ReadImage(path.c_str(), &place);
      return true;
    }
    GUI_GIF_ANIMATION *gif = GUI_OpenGifAnimation(path.c_str());
    uint32_t delay = 0;
    for (unsigned i = 0; i < frames; ++i) GUI_GifNextFrame(gif, &delay);
    GUI_GifDrawFrame(gif, &place);
    GUI_CloseGifAnimation(gif);
  } else if (op == "smooth") {
    unsigned opacity = 0, round = 0;
    in >> name >> ink >> opacity >> round;
    std::vector<double> a;
    for (double v; in >> v;) a.push_back(v);
    a.resize(6, 0);
    const auto color = static_cast<uint16_t>(ink);
    const SMOOTH_CAP cap = round ? SMOOTH_CAP_ROUND : SMOOTH_CAP_FLAT;
    Paint_SetSmoothOpacity(static_cast<uint8_t>(opacity));
    if (name == "line") Paint_DrawSmoothLine(a[0], a[1], a[2], a[3], a[4], color, cap);
    if (name == "circle") Paint_DrawSmoothCircle(a[0], a[1], a[2], a[3], color);
    if (name == "disc") Paint_FillSmoothCircle(a[0], a[1], a[2], color);
    if (name == "arc") Paint_DrawSmoothArc(a[0], a[1], a[2], a[3], a[4], a[5], color, cap);
    if (name == "round_rect") Paint_DrawSmoothRoundRect(a[0], a[1], a[2], a[3], a[4], a[5], color);
    if (name == "filled_round_rect") Paint_FillSmoothRoundRect(a[0], a[1], a[2], a[3], a[4], color);
    Paint_SetSmoothOpacity(255);
  } else if (op == "fillalpha") {
    int32_t x1 = 0, y1 = 0;
    unsigned alpha = 0;
    in >> x >> y >> x1 >> y1 >> ink >> alpha;
    Paint_FillRectAlpha(x, y, x1, y1, static_cast<uint16_t>(ink), static_cast<uint8_t>(alpha));
  } else if (op == "rotated") {
    double px = 0, py = 0, cx = 0, cy = 0, angle = 0, scale = 0;
    unsigned bilinear = 0;
    int32_t key = 0;
    in >> path >> w >> h >> px >> py >> cx >> cy >> angle >> scale >> bilinear >> key;
    const std::vector<unsigned char> image = whole_file(path);
    Paint_DrawImageRotated(image.data(), static_cast<uint16_t>(w), static_cast<uint16_t>(h), px, py, cx, cy, angle,
                           scale, bilinear ? TRANSFORM_BILINEAR : TRANSFORM_NEAREST, key);
  } else {
    return false;
  }
  return true;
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
    } else if (draw_more(op, in)) {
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
