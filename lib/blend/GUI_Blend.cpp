// Blending one colour over the canvas, by the formula in GUI_Blend.h.
#include "GUI_Blend.h"

#include "GUI_Paint.h"

namespace {

constexpr unsigned mix(unsigned dst, unsigned src, unsigned alpha) {
  return (src * alpha + dst * (255u - alpha) + 127u) / 255u;
}

}  // namespace

uint16_t Paint_BlendColor(uint16_t dst, uint16_t src, uint8_t alpha) {
  const unsigned red = mix(dst >> 11, src >> 11, alpha);
  const unsigned green = mix((dst >> 5) & 0x3Fu, (src >> 5) & 0x3Fu, alpha);
  const unsigned blue = mix(dst & 0x1Fu, src & 0x1Fu, alpha);
  return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

void Paint_BlendPixel(int32_t Xpoint, int32_t Ypoint, uint16_t Color, uint8_t Alpha) {
  if (Alpha == 0 || Xpoint < 0 || Ypoint < 0 || Xpoint >= Paint.Width || Ypoint >= Paint.Height) return;
  const auto x = static_cast<uint16_t>(Xpoint), y = static_cast<uint16_t>(Ypoint);
  Paint_SetPixel(x, y, Alpha == 255 ? Color : Paint_BlendColor(Paint_GetPixel(x, y), Color, Alpha));
}
