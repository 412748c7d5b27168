// shape-gallery OUTPUT_DIR: draws one scene of shapes at every rotation and mirroring of a
// 172 x 320 canvas (and once on a 1-bit canvas) and writes each buffer as a PNG, plus a sheet
// with all of them side by side (rotations across, mirrorings down).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_png.h"
#include "gallery_folder.h"
#include "message_text.h"

namespace {

constexpr uint16_t kBufferWidth = 172;
constexpr uint16_t kBufferHeight = 320;
constexpr uint16_t kRotations[] = {0, 90, 180, 270};
constexpr const char* kMirrorNames[] = {"none", "horizontal", "vertical", "origin"};
constexpr int kGap = 8;

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0, kCyan = 0x07FF, kMagenta = 0xF81F, kGrey = 0x8410;

uint16_t at(uint16_t origin, int offset) { return static_cast<uint16_t>(origin + offset); }

// Logical coordinates, so every picture shows the same scene turned and flipped: the x axis is red
// along the top, the y axis green down the left, with a red block at the origin. Points and lines
// fill the top-left 168 x 150; rectangles and circles go below it on a tall canvas and beside
// it on a wide one.
void draw_scene() {
  const uint16_t w = Paint.Width, h = Paint.Height;
  Paint_ClearWindows(0, 0, w, h, 0x0000);
  Paint_DrawRectangle(1, 1, 16, 16, kRed, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawLine(1, 1, static_cast<uint16_t>(w - 1), 1, kRed, DOT_PIXEL_2X2, LINE_STYLE_SOLID);
  Paint_DrawLine(1, 1, 1, static_cast<uint16_t>(h - 1), kGreen, DOT_PIXEL_2X2, LINE_STYLE_SOLID);

  for (uint32_t n = 1; n <= 8; ++n) {
    const auto x = static_cast<uint16_t>(12 + 19 * n);
    Paint_DrawPoint(x, 30, kWhite, static_cast<DOT_PIXEL>(n), DOT_FILL_AROUND);
    Paint_DrawPoint(x, 50, kYellow, static_cast<DOT_PIXEL>(n), DOT_FILL_RIGHTUP);
  }
  for (uint32_t n = 1; n <= 4; ++n) {
    const auto y = static_cast<uint16_t>(60 + 14 * n);
    Paint_DrawLine(12, 66, 160, y, kCyan, static_cast<DOT_PIXEL>(n), LINE_STYLE_SOLID);
  }
  Paint_DrawLine(12, 140, 160, 126, kMagenta, DOT_PIXEL_2X2, LINE_STYLE_DOTTED);

  const uint16_t ox = w > h ? 168 : 0, oy = w > h ? 0 : 150;
  Paint_DrawRectangle(at(ox, 10), at(oy, 12), at(ox, 55), at(oy, 50), kBlue, DOT_PIXEL_3X3, DRAW_FILL_EMPTY);
  Paint_DrawRectangle(at(ox, 70), at(oy, 12), at(ox, 145), at(oy, 50), kGreen, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawLine(at(ox, 60), at(oy, 10), at(ox, 64), at(oy, 60), kYellow, DOT_PIXEL_1X1, LINE_STYLE_SOLID);
  Paint_DrawCircle(at(ox, 40), at(oy, 100), 30, kMagenta, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
  Paint_DrawCircle(at(ox, 110), at(oy, 100), 30, kCyan, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  // A wide line into the far corner is cut off at the canvas edge.
  Paint_DrawLine(static_cast<uint16_t>(w - 30), static_cast<uint16_t>(h - 20), w, h, kGrey, DOT_PIXEL_8X8,
                 LINE_STYLE_SOLID);
}

bool write(const std::filesystem::path& path) {
  std::string error;
  if (!canvas_png::write_canvas_png(path.string(), 1, &error)) {
    std::fprintf(stderr, "shape-gallery: %s\n", host_io::one_line(error).c_str());
    return false;
  }
  return true;
}

constexpr const char* kHelp =
    "Draws one scene of shapes at every rotation and mirroring into OUTPUT_DIR (made if missing):\n"
    "shapes_rotate<R>_mirror_<M>.png, shapes_1bit.png and shapes_sheet.png.\n"
    "Exit status: 0 written, 1 not written, 2 usage error or unwritable folder.\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  const int status = canvas_png::gallery_folder(argc, argv, "shape-gallery", kHelp, &out);
  if (status >= 0) return status;

  std::vector<uint16_t> buffer(static_cast<size_t>(kBufferWidth) * kBufferHeight);
  constexpr int kColumns = 4, kRows = 4;
  pngio::RgbImage sheet;
  sheet.width = kColumns * (kBufferWidth + kGap) + kGap;
  sheet.height = kRows * (kBufferHeight + kGap) + kGap;
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, 0x40);

  for (int m = 0; m < kRows; ++m) {
    for (int r = 0; r < kColumns; ++r) {
      Paint_NewImage(buffer.data(), kBufferWidth, kBufferHeight, kRotations[r], 0, 16);
      Paint_SetMirroring(static_cast<uint8_t>(m));
      draw_scene();
      char name[64];
      std::snprintf(name, sizeof name, "shapes_rotate%03d_mirror_%s.png", kRotations[r], kMirrorNames[m]);
      if (!write(out / name)) return 1;
      const pngio::RgbImage picture = canvas_png::canvas_picture();
      const int left = kGap + r * (kBufferWidth + kGap), top = kGap + m * (kBufferHeight + kGap);
      for (int y = 0; y < picture.height; ++y) {
        const uint8_t* from = picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3;
        uint8_t* to = sheet.rgb.data() + (static_cast<size_t>(top + y) * sheet.width + left) * 3;
        std::copy(from, from + static_cast<size_t>(picture.width) * 3, to);
      }
    }
  }
  std::string error;
  if (!pngio::write_png((out / "shapes_sheet.png").string(), sheet, &error)) {
    std::fprintf(stderr, "shape-gallery: %s\n", host_io::one_line(error).c_str());
    return 1;
  }

  // The same scene on a 1-bit canvas: any colour but 0 sets a pixel.
  Paint_NewImage(buffer.data(), kBufferWidth, kBufferHeight, 0, 0, 1);
  Paint_Clear(0x0000);
  draw_scene();
  if (!write(out / "shapes_1bit.png")) return 1;
  canvas_png::say_written("shape-gallery", out,
                          "18 pictures (shapes_rotate<R>_mirror_<M>.png, shapes_1bit.png and shapes_sheet.png)");
  return 0;
}
