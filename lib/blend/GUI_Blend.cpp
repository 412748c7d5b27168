// Blending one colour over the canvas, by the formula in GUI_Blend.h (lcd_blend565).
#include "GUI_Blend.h"

#include "GUI_Paint.h"
#include "lcd_colour.h"

uint16_t Paint_BlendColor(uint16_t dst, uint16_t src, uint8_t alpha) { return lcd_blend565(dst, src, alpha); }

void Paint_BlendPixel(int32_t Xpoint, int32_t Ypoint, uint16_t Color, uint8_t Alpha) {
  if (Alpha == 0 || Xpoint < 0 || Ypoint < 0 || Xpoint >= Paint.Width || Ypoint >= Paint.Height) return;
  const auto x = static_cast<uint16_t>(Xpoint), y = static_cast<uint16_t>(Ypoint);
  Paint_SetPixel(x, y, Alpha == 255 ? Color : Paint_BlendColor(Paint_GetPixel(x, y), Color, Alpha));
}
