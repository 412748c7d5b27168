// text-gallery OUTPUT_DIR: draws every glyph of every font, the entries of the two-byte fonts,
// numbers, fixed-point numbers and clocks through the text operations, and writes the canvas as
// text_gallery.png and, enlarged three times, text_gallery_x3.png.
//
// Each glyph of the character grids sits in a cell painted in its own colour, with a gap around
// it, so a glyph clipped by or misplaced in its cell shows. Grid rows hold 16 codes, so a row
// starts at a multiple of 16 (labelled on the left); cells of codes a font has no glyph for show
// as blank cells.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_png.h"
#include "fonts_large.h"
#include "gallery_folder.h"
#include "message_text.h"

namespace {

constexpr uint16_t kCanvasWidth = 560;
constexpr uint16_t kMargin = 8;
constexpr uint16_t kGridLeft = 40;
constexpr uint16_t kCellGap = 2;
constexpr uint16_t kSectionGap = 10;
constexpr unsigned kCodesPerRow = 16;
constexpr int kScale = 3;

constexpr uint16_t kPage = 0x0000;
constexpr uint16_t kCell = 0x2124;
constexpr uint16_t kInk = 0xFFFF;
constexpr uint16_t kLabel = 0xA514;
constexpr uint16_t kAccent = 0xFE60;
constexpr uint16_t kTransparent = 0xFFFF;

const sFONT &kLabelFont = Font12;
const sFONT &kRowLabelFont = Font8;

struct NamedFont {
  const char *name;
  const sFONT *font;
  unsigned last_code;
};

const NamedFont kFonts[] = {
    {"Font8", &Font8, 126},   {"Font12", &Font12, 126}, {"Font16", &Font16, 126}, {"Font20", &Font20, 126},
    {"Font24", &Font24, 126}, {"Font48", &Font48, 127}, {"Font50", &Font50, 127},
};

const struct {
  const char *name;
  const cFONT *font;
} kChineseFonts[] = {{"Font12CN", &Font12CN}, {"Font24CN", &Font24CN}};

constexpr char kSample[] = "The quick brown fox jumps over the lazy dog. 0123456789 {[(<@#$%&*>)]}";

// One band of the page: its height, and how to draw it with its top at y.
struct Band {
  uint16_t height;
  std::function<void(uint16_t)> draw;
};

uint16_t sum(unsigned a, unsigned b) { return static_cast<uint16_t>(a + b); }

void label(uint16_t x, uint16_t y, const std::string &text) {
  Paint_DrawString_EN(x, y, text.c_str(), &kLabelFont, kTransparent, kLabel);
}

Band heading(const std::string &text) {
  return {static_cast<uint16_t>(kLabelFont.Height + 4), [text](uint16_t y) { label(kMargin, y, text); }};
}

Band glyph_grid(const NamedFont &named) {
  const sFONT &font = *named.font;
  const unsigned rows = (named.last_code + 1 - 32 + kCodesPerRow - 1) / kCodesPerRow;
  const auto pitch = static_cast<uint16_t>(font.Height + kCellGap);
  return {static_cast<uint16_t>(rows * pitch), [&font, rows, pitch](uint16_t y) {
            for (unsigned row = 0; row < rows; ++row) {
              const unsigned first = 32 + row * kCodesPerRow;
              char code_label[8];
              std::snprintf(code_label, sizeof code_label, "%02X", first);
              const auto top = sum(y, row * pitch);
              Paint_DrawString_EN(kMargin, top, code_label, &kRowLabelFont, kTransparent, kLabel);
              for (unsigned i = 0; i < kCodesPerRow; ++i) {
                const auto x = sum(kGridLeft, i * (font.Width + kCellGap));
                Paint_DrawChar(x, top, static_cast<char>(first + i), &font, kInk, kCell);
              }
            }
          }};
}

// Running text: the string wraps at the canvas edge back to its start column.
Band sample_text(const sFONT &font) {
  const unsigned per_line = (kCanvasWidth - kMargin) / font.Width;
  const unsigned lines = (sizeof kSample - 1 + per_line - 1) / per_line;
  return {static_cast<uint16_t>(lines * font.Height + kCellGap),
          [&font](uint16_t y) { Paint_DrawString_EN(kMargin, y, kSample, &font, kTransparent, kAccent); }};
}

// The text of one entry: its two GB2312 bytes, or its ASCII byte.
std::string entry_text(const CH_CN &entry) {
  std::string text(1, static_cast<char>(entry.index[0]));
  if (entry.index[0] >= 0x80) {
    text += static_cast<char>(entry.index[1]);
  }
  return text;
}

// The entries of a two-byte font, each in a cell of its own, then all of them as running text,
// broken into lines by hand since these strings do not wrap.
std::vector<Band> chinese_bands(const cFONT &font) {
  std::vector<Band> bands;
  constexpr unsigned kPerRow = 12;
  const auto pitch = static_cast<uint16_t>(font.Height + kCellGap);
  const unsigned rows = (font.size + kPerRow - 1) / kPerRow;
  bands.push_back({static_cast<uint16_t>(rows * pitch), [&font, pitch](uint16_t y) {
                     for (unsigned i = 0; i < font.size; ++i) {
                       const auto x = sum(kGridLeft, i % kPerRow * (font.Width + kCellGap));
                       Paint_DrawString_CN(x, sum(y, i / kPerRow * pitch), entry_text(font.table[i]).c_str(), &font,
                                           kCell, kInk);
                     }
                   }});
  std::vector<std::string> lines(1);
  unsigned x = kMargin;
  for (unsigned i = 0; i < font.size; ++i) {
    const std::string text = entry_text(font.table[i]);
    const unsigned advance = text.size() == 2 ? font.Width : font.ASCII_Width;
    if (x + advance > kCanvasWidth) {
      lines.emplace_back();
      x = kMargin;
    }
    lines.back() += text;
    x += advance;
  }
  for (const std::string &line : lines) {
    bands.push_back({static_cast<uint16_t>(font.Height + kCellGap), [&font, line](uint16_t y) {
                       Paint_DrawString_CN(kMargin, y, line.c_str(), &font, kTransparent, kAccent);
                     }});
  }
  return bands;
}

Band numbers(const sFONT &font) {
  return {static_cast<uint16_t>(font.Height + kCellGap), [&font](uint16_t y) {
            Paint_DrawNum(kMargin, y, 0, &font, kCell, kInk);
            Paint_DrawNum(sum(kMargin, 3 * font.Width), y, 2147483647, &font, kTransparent, kInk);
            Paint_DrawNum(sum(kMargin, 15 * font.Width), y, -2147483647 - 1, &font, kTransparent, kAccent);
          }};
}

Band floats(const sFONT &font) {
  return {static_cast<uint16_t>(font.Height + kCellGap), [&font](uint16_t y) {
            const struct {
              double value;
              uint8_t decimals;
            } values[] = {{3.14159, 2}, {2.996, 2}, {2.9996, 2}, {-0.5, 1}, {3.7, 0}};
            unsigned x = kMargin;
            for (const auto &v : values) {
              Paint_DrawFloatNum(static_cast<uint16_t>(x), y, v.value, v.decimals, &font, kTransparent, kInk);
              x += 7 * font.Width;
            }
          }};
}

Band clocks(const sFONT &font) {
  return {static_cast<uint16_t>(font.Height + kCellGap), [&font](uint16_t y) {
            const PAINT_TIME morning{2025, 6, 30, 9, 5, 0};
            const PAINT_TIME night{2025, 6, 30, 23, 59, 59};
            Paint_DrawTime(kMargin, y, &morning, &font, kCell, kInk);
            Paint_DrawTime(sum(kMargin, 8 * font.Width), y, &night, &font, kTransparent, kAccent);
          }};
}

std::vector<Band> page() {
  std::vector<Band> bands;
  const auto gap = [&bands] { bands.push_back({kSectionGap, [](uint16_t) {}}); };
  for (const auto &named : kFonts) {
    bands.push_back(heading(std::string(named.name) + "  " + std::to_string(named.font->Width) + " x " +
                            std::to_string(named.font->Height) + "  codes 32-" + std::to_string(named.last_code)));
    bands.push_back(glyph_grid(named));
    bands.push_back(sample_text(*named.font));
    gap();
  }
  for (const auto &chinese : kChineseFonts) {
    bands.push_back(heading(std::string(chinese.name) + "  " + std::to_string(chinese.font->size) + " entries, " +
                            std::to_string(chinese.font->Width) + " x " + std::to_string(chinese.font->Height)));
    for (Band &band : chinese_bands(*chinese.font)) {
      bands.push_back(std::move(band));
    }
    gap();
  }
  bands.push_back(heading("Paint_DrawNum, Paint_DrawFloatNum, Paint_DrawTime"));
  for (const sFONT *font : {&Font16, &Font24}) {
    bands.push_back(numbers(*font));
    bands.push_back(floats(*font));
    bands.push_back(clocks(*font));
  }
  bands.push_back(clocks(Font8));
  gap();
  return bands;
}

bool write(const std::filesystem::path &path, int scale) {
  std::string error;
  if (!canvas_png::write_canvas_png(path.string(), scale, &error)) {
    std::fprintf(stderr, "text-gallery: %s\n", host_io::one_line(error).c_str());
    return false;
  }
  return true;
}

constexpr const char* kHelp =
    "Draws every glyph of every font, numbers and clocks into OUTPUT_DIR (made if missing):\n"
    "text_gallery.png and, enlarged three times, text_gallery_x3.png.\n"
    "Exit status: 0 written, 1 not written, 2 usage error or unwritable folder.\n";

}  // namespace

int main(int argc, char **argv) {
  std::filesystem::path out;
  const int status = canvas_png::gallery_folder(argc, argv, "text-gallery", kHelp, &out);
  if (status >= 0) return status;
  const std::vector<Band> bands = page();
  unsigned height = kSectionGap;
  for (const Band &band : bands) {
    height += band.height;
  }
  std::vector<uint16_t> buffer(size_t{kCanvasWidth} * height);
  Paint_NewImage(buffer.data(), kCanvasWidth, static_cast<uint16_t>(height), 0, 0, 16);
  Paint_Clear(kPage);
  unsigned y = kSectionGap;
  for (const Band &band : bands) {
    band.draw(static_cast<uint16_t>(y));
    y += band.height;
  }
  if (!write(out / "text_gallery.png", 1) || !write(out / "text_gallery_x3.png", kScale)) return 1;
  canvas_png::say_written("text-gallery", out, "text_gallery.png and text_gallery_x3.png");
  return 0;
}
