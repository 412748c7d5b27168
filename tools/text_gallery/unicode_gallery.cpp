// unicode-gallery OUTPUT_DIR: the Unicode fonts and text operations of lib/text on one page,
// written as unicode_gallery.png and, enlarged three times, unicode_gallery_x3.png; and a small
// page of mixed text as it would stand on the panel, unicode_detail.png and unicode_detail_x3.png.
//
// Every glyph of the three sans fonts in a grid of cells; GB2312 text at 1 and 4 bits a pixel;
// mixed Latin and CJK text through a fallback chain; boxes with wrapping in the three alignments,
// opaque and transparent, over a colour ramp so the antialiasing shows; invalid UTF-8 and a code
// point no font has.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GUI_DrawText.h"
#include "GUI_Paint.h"
#include "canvas_png.h"
#include "gallery_folder.h"
#include "lcd_colour.h"
#include "message_text.h"
#include "ufonts.h"

namespace {

constexpr uint16_t kWidth = 560;
constexpr uint16_t kHeight = 2000;  // room enough; the picture is cut to what is drawn
constexpr int32_t kMargin = 8;
constexpr int kScale = 3;

constexpr uint16_t kPage = 0xFFDF;  // near white: 0xFFFF means a transparent background
constexpr uint16_t kInk = 0x0000;
constexpr uint16_t kCell = 0xDEFB;
constexpr uint16_t kLabel = 0x8410;
constexpr uint16_t kAccent = 0x001F;
constexpr uint16_t kBoxEdge = 0xF800;
constexpr uint16_t kTransparent = 0xFFFF;

// Paint_Clear stores its value as it is, and cells hold colours with their bytes exchanged.
void clear(uint16_t color) { Paint_Clear(static_cast<uint16_t>(color << 8 | color >> 8)); }

// Chains: each sans font falls back to the antialiased GB2312 font, so one string mixes both.
uFONT with_cjk(const uFONT &font) {
  uFONT chained = font;
  chained.fallback = &FontGB2312_16_4bpp;
  return chained;
}

int32_t label(int32_t y, const char *text) {
  Paint_DrawText(kMargin, y, text, &FontSans12, kTransparent, kLabel);
  return y + FontSans12.line_height + 2;
}

// Every code point of the font, in cells of the font's line height, as many to a row as fit.
int32_t glyph_grid(int32_t y, const uFONT &font) {
  const int32_t cell = font.line_height + 2;
  int32_t x = kMargin;
  for (uint32_t r = 0; r < font.range_count; ++r)
    for (uint32_t cp = font.ranges[r].first; cp <= font.ranges[r].last; ++cp) {
      if (ufont_find(&font, cp) < 0) continue;
      if (x + cell > kWidth - kMargin) {
        x = kMargin;
        y += cell + 1;
      }
      char utf8[5] = {};
      if (cp < 0x80) {
        utf8[0] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | cp >> 6);
        utf8[1] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        utf8[0] = static_cast<char>(0xE0 | cp >> 12);
        utf8[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (cp & 0x3F));
      }
      Paint_ClearWindows(static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x + cell),
                         static_cast<uint16_t>(y + font.line_height), kCell);
      const int32_t w = Paint_TextWidth(utf8, &font);
      Paint_DrawText(x + (cell - w) / 2, y, utf8, &font, kTransparent, kInk);
      x += cell + 1;
    }
  return y + cell + 4;
}

void outline(int32_t x, int32_t y, int32_t w, int32_t h) {
  Paint_DrawRectangle(static_cast<uint16_t>(x - 1), static_cast<uint16_t>(y - 1), static_cast<uint16_t>(x + w),
                      static_cast<uint16_t>(y + h), kBoxEdge, DOT_PIXEL_1X1, DRAW_FILL_EMPTY);
}

// A horizontal colour ramp behind transparent text.
void ramp(int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t i = 0; i < w; ++i) {
    const auto red = static_cast<uint8_t>(255 * i / w);
    Paint_ClearWindows(static_cast<uint16_t>(x + i), static_cast<uint16_t>(y), static_cast<uint16_t>(x + i + 1),
                       static_cast<uint16_t>(y + h), lcd_rgb565(red, 0x80, static_cast<uint8_t>(255 - red)));
  }
}

constexpr const char *kMixed =
    "温度 23.5 °C, 湿度 45 % ± 2. Température extérieure −3 °C ↓. "
    "树莓派的触摸液晶显示屏: 172 × 320 像素, 背光亮度 80 %.";

int32_t boxes(int32_t y, const uFONT &font, uint16_t background, bool over_ramp) {
  constexpr int32_t kBoxWidth = 172, kBoxHeight = 100, kGap = 12;
  const TEXT_ALIGN aligns[] = {TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTER, TEXT_ALIGN_RIGHT};
  for (int i = 0; i < 3; ++i) {
    const int32_t x = kMargin + i * (kBoxWidth + kGap);
    if (over_ramp) ramp(x, y, kBoxWidth, kBoxHeight);
    outline(x, y, kBoxWidth, kBoxHeight);
    Paint_DrawTextBox(x, y, kBoxWidth, kBoxHeight, kMixed, &font, background, over_ramp ? 0xFFE0 : kInk, aligns[i]);
  }
  return y + kBoxHeight + 8;
}

// Returns the height used.
uint16_t draw_page() {
  clear(kPage);
  int32_t y = kMargin;
  const struct {
    const char *name;
    const uFONT *font;
  } sans[] = {{"FontSans12 (DejaVu Sans, 12 px, 4 bpp)", &FontSans12},
              {"FontSans16 (16 px)", &FontSans16},
              {"FontSans24 (24 px)", &FontSans24}};
  for (const auto &s : sans) {
    y = label(y, s.name);
    y = glyph_grid(y, *s.font);
  }
  const uFONT sans16 = with_cjk(FontSans16);
  y = label(y, "Mixed Latin and CJK: FontSans16 falling back to FontGB2312_16_4bpp");
  Paint_DrawText(kMargin, y, "Status: 温度 23.5 °C ±0.1 → OK ✓  网络 ▲▼ 电池 ████▒░", &sans16, kTransparent, kInk);
  y += sans16.ascent + 10;
  y = label(y, "FontGB2312_16 (Noto Sans CJK SC, 16 px, 1 bpp) and FontGB2312_16_4bpp (4 bpp)");
  const char *hanzi = "欢迎使用树莓派的触摸液晶显示屏。设置、返回、确定、取消：网络连接，日期时间。";
  const char *symbols = "ＡＢＣ１２３ αβγ абв ぁあぃ ァアィ ①②③ ⅠⅡⅢ ※→←↑↓ 〔〕【】《》 ┌─┐│└┘";
  for (const uFONT *font : {&FontGB2312_16, &FontGB2312_16_4bpp}) {
    Paint_DrawText(kMargin, y, hanzi, font, kTransparent, kInk);
    y += font->line_height + 2;
    Paint_DrawText(kMargin, y, symbols, font, kTransparent, kInk);
    y += font->line_height + 4;
  }
  y = label(y, "Boxes: left, centre, right; opaque background, 12 px with CJK fallback");
  const uFONT sans12 = with_cjk(FontSans12);
  y = boxes(y, sans12, 0xE7FF, false);
  y = label(y, "Transparent over a colour ramp: 16 px, and the 1-bit GB2312 font as fallback (cut at the bottom)");
  uFONT sans16_1bit = FontSans16;
  sans16_1bit.fallback = &FontGB2312_16;
  y = boxes(y, sans16_1bit, kTransparent, true);
  y = label(y, "24 px with CJK; invalid UTF-8 (one U+FFFD each) and a code point no font has (a box)");
  const uFONT sans24 = with_cjk(FontSans24);
  Paint_DrawText(kMargin, y, "Ωμ 中文 \xC0\xAF \xED\xA0\x80 \xF4\x90 \xE4\xB8 \xF0\x9F\x98\x80 end", &sans24,
                 kTransparent, kAccent);
  return static_cast<uint16_t>(std::min<int32_t>(y + sans24.line_height + kMargin, kHeight));
}

// A 172-pixel-wide strip, the panel's width: a status line, a menu in the three alignments, and
// the 1-bit and 4-bit GB2312 fonts side by side.
constexpr uint16_t kDetailWidth = 172, kDetailHeight = 150;

void draw_detail() {
  clear(0x2104);
  const uFONT sans16 = with_cjk(FontSans16), sans12 = with_cjk(FontSans12);
  Paint_DrawText(4, 2, "温度 23.5 °C ↑", &sans16, kTransparent, 0xFFE0);
  Paint_DrawTextBox(4, 26, 164, 66, "设置 Settings\n网络 Wi-Fi ✓\n亮度 ████▒░ 80 %", &sans12, 0x0000, 0xFFFF,
                    TEXT_ALIGN_LEFT);
  Paint_DrawTextBox(4, 96, 80, 50, "欢迎使用树莓派", &FontGB2312_16, kTransparent, 0x07FF, TEXT_ALIGN_CENTER);
  Paint_DrawTextBox(88, 96, 80, 50, "欢迎使用树莓派", &FontGB2312_16_4bpp, kTransparent, 0x07FF, TEXT_ALIGN_CENTER);
}

constexpr const char *kHelp =
    "Draws the Unicode fonts and text into OUTPUT_DIR (made if missing): unicode_gallery.png,\n"
    "unicode_detail.png and each enlarged three times (_x3.png).\n"
    "Exit status: 0 written, 1 not written, 2 usage error or unwritable folder.\n";

}  // namespace

int main(int argc, char **argv) {
  std::filesystem::path dir;
  const int status = canvas_png::gallery_folder(argc, argv, "unicode-gallery", kHelp, &dir);
  if (status >= 0) return status;
  const auto write = [&dir](const char *name) {
    std::string error;
    const std::string base = (dir / name).string();
    if (canvas_png::write_canvas_png(base + ".png", 1, &error) &&
        canvas_png::write_canvas_png(base + "_x3.png", kScale, &error))
      return true;
    std::fprintf(stderr, "unicode-gallery: %s\n", host_io::one_line(error).c_str());
    return false;
  };
  static uint16_t cells[kWidth * kHeight];
  Paint_NewImage(cells, kWidth, kHeight, 0, kPage, 16);
  // Rows follow one another in the buffer, so the drawn top of the page is a canvas of its own.
  Paint_NewImage(cells, kWidth, draw_page(), 0, kPage, 16);
  if (!write("unicode_gallery")) return 1;
  Paint_NewImage(cells, kDetailWidth, kDetailHeight, 0, kPage, 16);
  draw_detail();
  if (!write("unicode_detail")) return 1;
  canvas_png::say_written("unicode-gallery", dir,
                          "unicode_gallery.png, unicode_detail.png and each enlarged three times (_x3.png)");
  return 0;
}
