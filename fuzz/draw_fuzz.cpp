// libFuzzer target: the input is a canvas set-up followed by up to kMaxOps drawing operations, each
// an opcode byte and its arguments (see InputReader), run against buffers of exactly the size the
// caller must provide, so that any write or read outside them is caught by AddressSanitizer.
//
// Arguments range over everything the interfaces accept, the values the library leaves open
// included (point sizes 0 and above 8, huge radii, rotations and mirrorings that are no angle or
// mode, character codes outside the glyph tables, any double), with two limits: image and bitmap
// sources are as large as the caller must make them, and the area one call may fill is bounded, so
// that a valid but huge fill does not pass for a hang.
#include "GUI_Paint.h"
#include "fonts.h"
#include "fonts_large.h"
#include "input_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kMaxOps = 32;
constexpr uint32_t kMaxSide = 400;          // canvas and image sides
constexpr uint64_t kMaxFillArea = 1u << 20;  // pixels one window or filled rectangle may cover

const std::array<const sFONT*, 7> kFonts = {&Font8, &Font12, &Font16, &Font20, &Font24, &Font48, &Font50};
const std::array<const cFONT*, 2> kChineseFonts = {&Font12CN, &Font24CN};

// A coordinate or radius: mostly near the canvas, sometimes any 16-bit value (wrapped negatives
// included).
uint16_t coord(InputReader& in) {
  const uint16_t v = in.u16();
  return (v & 0x8000u) ? in.u16() : static_cast<uint16_t>(v % (kMaxSide + 64));
}

// A rotation: mostly one of the four angles, sometimes any value.
uint16_t rotation(InputReader& in) {
  const uint16_t v = in.u16();
  return (v & 0x8000u) ? in.u16() : static_cast<uint16_t>((v % 4) * 90);
}

// A point size, line style or fill mode: mostly small (the enumerators, 0 and a few above),
// sometimes any 32-bit value.
uint32_t small_enum(InputReader& in) {
  const uint8_t v = in.u8();
  return v >= 0xF0 ? in.u32() : v % 10u;
}

// Brings the far corner of a fill closer when the area would exceed kMaxFillArea.
void bound_fill(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t& y1) {
  const uint64_t w = x1 > x0 ? x1 - x0 : x0 - x1;
  const uint64_t h = y1 > y0 ? y1 - y0 : y0 - y1;
  if (w * h <= kMaxFillArea) return;
  const uint64_t allowed = kMaxFillArea / (w + 1);
  y1 = static_cast<uint16_t>(y1 > y0 ? y0 + allowed : y0 - allowed);
}

const sFONT* font(InputReader& in) { return kFonts[in.u8() % kFonts.size()]; }

struct Canvas {
  std::vector<uint16_t> cells[2];  // two buffers of one geometry, for Paint_SelectImage
  int current = 0;

  void make(InputReader& in) {
    const uint16_t width = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
    const uint16_t height = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
    const uint16_t rotate = rotation(in);
    const uint16_t color = in.u16();
    const uint16_t depth = (in.u8() & 1u) ? 1 : in.u16();
    for (auto& buffer : cells) buffer.assign(size_t{width} * height, 0);
    current = 0;
    Paint_NewImage(cells[0].data(), width, height, rotate, color, depth);
  }
};

void run_op(InputReader& in, Canvas& canvas) {
  enum Op : uint8_t {
    kNewImage, kSelectImage, kSetRotate, kSetMirroring, kSetPixel, kClear, kClearWindows, kDrawImage,
    kDrawBitMap, kDrawPoint, kDrawLine, kDrawRectangle, kDrawCircle, kDrawChar, kDrawStringEN,
    kDrawStringCN, kDrawNum, kDrawFloatNum, kDrawTime, kOpCount
  };
  switch (in.u8() % kOpCount) {
    case kNewImage:
      canvas.make(in);
      break;
    case kSelectImage:
      canvas.current ^= 1;
      Paint_SelectImage(canvas.cells[canvas.current].data());
      break;
    case kSetRotate:
      Paint_SetRotate(rotation(in));
      break;
    case kSetMirroring: {
      const uint8_t v = in.u8();
      Paint_SetMirroring(v >= 0xF0 ? v : static_cast<uint8_t>(v % 4));
      break;
    }
    case kSetPixel: {
      const uint16_t x = coord(in), y = coord(in);
      Paint_SetPixel(x, y, in.u16());
      break;
    }
    case kClear:
      Paint_Clear(in.u16());
      break;
    case kClearWindows: {
      const uint16_t x0 = coord(in), y0 = coord(in), x1 = coord(in);
      uint16_t y1 = coord(in);
      bound_fill(x0, y0, x1, y1);
      Paint_ClearWindows(x0, y0, x1, y1, in.u16());
      break;
    }
    case kDrawImage: {
      const uint16_t x = coord(in), y = coord(in);
      const uint16_t w = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
      const uint16_t h = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
      std::vector<unsigned char> image(size_t{2} * w * h, in.u8());
      Paint_DrawImage(image.data(), x, y, w, h);
      break;
    }
    case kDrawBitMap: {
      std::vector<unsigned char> bytes(size_t{Paint.WidthByte} * Paint.HeightByte, in.u8());
      Paint_DrawBitMap(bytes.data());
      break;
    }
    case kDrawPoint: {
      const uint16_t x = coord(in), y = coord(in), color = in.u16();
      const auto size = static_cast<DOT_PIXEL>(small_enum(in));
      Paint_DrawPoint(x, y, color, size, static_cast<DOT_STYLE>(small_enum(in)));
      break;
    }
    case kDrawLine: {
      const uint16_t x0 = coord(in), y0 = coord(in), x1 = coord(in), y1 = coord(in), color = in.u16();
      const auto width = static_cast<DOT_PIXEL>(small_enum(in));
      Paint_DrawLine(x0, y0, x1, y1, color, width, static_cast<LINE_STYLE>(small_enum(in)));
      break;
    }
    case kDrawRectangle: {
      const uint16_t x0 = coord(in), y0 = coord(in), x1 = coord(in);
      uint16_t y1 = coord(in);
      bound_fill(x0, y0, x1, y1);
      const uint16_t color = in.u16();
      const auto width = static_cast<DOT_PIXEL>(small_enum(in));
      Paint_DrawRectangle(x0, y0, x1, y1, color, width, static_cast<DRAW_FILL>(small_enum(in)));
      break;
    }
    case kDrawCircle: {
      const uint16_t x = coord(in), y = coord(in), radius = coord(in), color = in.u16();
      const auto width = static_cast<DOT_PIXEL>(small_enum(in));
      Paint_DrawCircle(x, y, radius, color, width, static_cast<DRAW_FILL>(small_enum(in)));
      break;
    }
    case kDrawChar: {
      const uint16_t x = coord(in), y = coord(in);
      const char c = static_cast<char>(in.u8());
      const sFONT* f = font(in);
      const uint16_t ink = in.u16();
      Paint_DrawChar(x, y, c, f, ink, in.u16());
      break;
    }
    case kDrawStringEN: {
      const uint16_t x = coord(in), y = coord(in);
      const std::string text = in.text();
      const sFONT* f = font(in);
      const uint16_t background = in.u16();
      Paint_DrawString_EN(x, y, text.c_str(), f, background, in.u16());
      break;
    }
    case kDrawStringCN: {
      const uint16_t x = coord(in), y = coord(in);
      const std::string text = in.text();
      const cFONT* f = kChineseFonts[in.u8() % kChineseFonts.size()];
      const uint16_t background = in.u16();
      Paint_DrawString_CN(x, y, text.c_str(), f, background, in.u16());
      break;
    }
    case kDrawNum: {
      const uint16_t x = coord(in), y = coord(in);
      const auto number = static_cast<int32_t>(in.u32());
      const sFONT* f = font(in);
      const uint16_t background = in.u16();
      Paint_DrawNum(x, y, number, f, background, in.u16());
      break;
    }
    case kDrawFloatNum: {
      const uint16_t x = coord(in), y = coord(in);
      const double number = in.f64();
      const uint8_t decimals = in.u8();
      const sFONT* f = font(in);
      const uint16_t background = in.u16();
      Paint_DrawFloatNum(x, y, number, decimals, f, background, in.u16());
      break;
    }
    case kDrawTime: {
      const uint16_t x = coord(in), y = coord(in);
      PAINT_TIME time{};
      time.Year = in.u16();
      time.Month = in.u8();
      time.Day = in.u8();
      time.Hour = in.u8();
      time.Min = in.u8();
      time.Sec = in.u8();
      const sFONT* f = font(in);
      const uint16_t background = in.u16();
      Paint_DrawTime(x, y, &time, f, background, in.u16());
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The library's refusal messages would drown libFuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  Canvas canvas;
  canvas.make(in);
  for (int op = 0; op < kMaxOps && !in.empty(); ++op) run_op(in, canvas);
  // The next input must not draw into this one's freed buffers.
  Paint_NewImage(nullptr, 0, 0, 0, 0, 16);
  return 0;
}
