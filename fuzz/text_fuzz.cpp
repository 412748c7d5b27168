// libFuzzer target for the Unicode text operations: the input is a canvas set-up followed by up to
// kMaxOps calls of Paint_DrawText, Paint_TextWidth and Paint_DrawTextBox with arbitrary bytes as
// text, arbitrary positions and boxes (negative and huge included), any colours and alignment
// values, and the shipped fonts alone or in fallback chains (one of them a loop). Each text lies in
// a heap block that ends at its terminator and the canvas is exactly as large as it must be, so that
// a read past the text or a write outside the canvas is caught by AddressSanitizer.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "GUI_Paint.h"
#include "input_reader.h"
#include "ufonts.h"

namespace {

constexpr int kMaxOps = 16;
constexpr uint32_t kMaxSide = 200;

// A position or box side: mostly near the canvas, sometimes any 32-bit value.
int32_t coord(InputReader& in) {
  const uint16_t v = in.u16();
  if (v & 0x8000u) return static_cast<int32_t>(in.u32());
  return static_cast<int32_t>(v % (2 * kMaxSide)) - 64;
}

const uFONT* font(InputReader& in) {
  static const uFONT kChains[] = {
      [] { uFONT f = FontSans12; f.fallback = &FontGB2312_16; return f; }(),
      [] { uFONT f = FontSans24; f.fallback = &FontGB2312_16_4bpp; return f; }(),
  };
  // Two fonts that name each other: a lookup of a code point neither has must still end.
  static uFONT loop_a = FontGB2312_16, loop_b = FontSans16;
  loop_a.fallback = &loop_b;
  loop_b.fallback = &loop_a;
  constexpr unsigned kAlone = UFONTS_SHIPPED_COUNT, kChained = std::size(kChains);
  const unsigned pick = in.u8() % (kAlone + kChained + 1);
  if (pick < kAlone) return UFONTS_SHIPPED[pick];
  if (pick < kAlone + kChained) return &kChains[pick - kAlone];
  return &loop_a;
}

// Up to 255 bytes, any of them, ended by the terminator at the very end of its own heap block.
std::unique_ptr<char[]> text(InputReader& in) {
  const std::string bytes = in.text();
  auto out = std::make_unique<char[]>(bytes.size() + 1);
  std::memcpy(out.get(), bytes.c_str(), bytes.size() + 1);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  const auto width = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
  const auto height = static_cast<uint16_t>(in.u16() % (kMaxSide + 1));
  const auto rotate = static_cast<uint16_t>((in.u8() % 4) * 90);
  const uint8_t mirror = in.u8() % 4;
  std::vector<uint16_t> cells(size_t{width} * height);
  Paint_NewImage(cells.data(), width, height, rotate, 0, 16);
  Paint.Mirror = mirror;  // directly: Paint_SetMirroring would print a line every run
  for (int op = 0; op < kMaxOps && !in.empty(); ++op) {
    switch (in.u8() % 3) {
      case 0: {
        const int32_t x = coord(in), y = coord(in);
        const uFONT* f = font(in);
        const uint16_t background = in.u16(), foreground = in.u16();
        const auto t = text(in);
        Paint_DrawText(x, y, t.get(), f, background, foreground);
        break;
      }
      case 1: {
        const uFONT* f = font(in);
        const auto t = text(in);
        Paint_TextWidth(t.get(), f);
        break;
      }
      default: {
        const int32_t x = coord(in), y = coord(in), w = coord(in), h = coord(in);
        const uFONT* f = font(in);
        const uint16_t background = in.u16(), foreground = in.u16();
        const auto align = static_cast<TEXT_ALIGN>(in.u32());
        const auto t = text(in);
        const size_t used = Paint_DrawTextBox(x, y, w, h, t.get(), f, background, foreground, align);
        if (used > std::strlen(t.get())) __builtin_trap();  // it laid out more than there was
        break;
      }
    }
  }
  return 0;
}
