/*
 * Carries out canvas operations on vectors of 16-bit cells and collects the messages in a string
 * instead of printing them. Circles and rectangles are broken down into points and lines, lines
 * into points, and points into calls of set_pixel, where rotation, mirroring, bounds and cell
 * layout are applied. clear and draw_bitmap go round that path and write the selected buffer
 * directly. The caller must fill `buffers` and select one through new_image or select_image before
 * drawing, since nothing here allocates cells. `printed` grows until the caller empties it.
 */
#include "paint_model.h"

#include <cstdio>

namespace paint_model {

namespace {

// Wraps modulo 65536 after the sum was made in a wider type: 0 - 1 becomes 65535, which set_pixel
// drops, as no 16-bit width exceeds it.
uint16_t u16(int64_t v) { return static_cast<uint16_t>(v); }

// The texts bring their own '\r', so a message ends in "\r\n".
void say(std::string &out, const char *text) {
  out += text;
  out += '\n';
}

}  // namespace

// Sets the descriptor and leaves the cells alone. A row takes `w` cells at any depth, even at 1
// bit per pixel.
void Model::new_image(int buffer, uint16_t w, uint16_t h, uint16_t r, uint16_t c, uint16_t d) {
  image = buffer;
  width_memory = width_byte = w;
  height_memory = height_byte = h;
  color = c;
  depth = d;
  rotate = r;
  mirror = 0;
  // Any rotation but 0 and 180 exchanges the two, angles or not.
  const bool upright = r == 0 || r == 180;
  width = upright ? w : h;
  height = upright ? h : w;
}

void Model::select_image(int buffer) { image = buffer; }

// A refused angle leaves rotation and size as they were, whereas new_image stores any value.
void Model::set_rotate(uint16_t r) {
  if (r != 0 && r != 90 && r != 180 && r != 270) {
    say(printed, "Debug : rotate = 0, 90, 180, 270\r");
    return;
  }
  printed += "Debug : Set image Rotate " + std::to_string(r) + "\r\n";
  rotate = r;
  // Worked out from the memory size, so turning to 90 twice does not exchange the sides back, and
  // a logical size written from outside is replaced.
  width = r == 90 || r == 270 ? height_memory : width_memory;
  height = r == 90 || r == 270 ? width_memory : height_memory;
}

// Bit 0 mirrors x and bit 1 mirrors y, so 3 does both; larger values are refused and the old one
// stays.
void Model::set_mirroring(uint8_t m) {
  if (m > 3) {
    say(printed,
        "Debug : mirror should be MIRROR_NONE, MIRROR_HORIZONTAL,         MIRROR_VERTICAL or MIRROR_ORIGIN\r");
    return;
  }
  printed += std::string("Debug : mirror image x:") + ((m & 1) ? "mirror" : "none") +
             ", y:" + ((m & 2) ? "mirror" : "none") + "\r\n";
  mirror = m;
}

// The order matters: logical bounds, rotation, mirroring, then memory bounds.
void Model::set_pixel(uint16_t x, uint16_t y, uint16_t c) {
  if (x >= width || y >= height) return;
  uint16_t X, Y;
  if (rotate == 0) {
    X = x;
    Y = y;
  } else if (rotate == 90) {
    // With a memory of 172 x 320, logical (0, 0) lands at (171, 0) and logical (319, 0) at (171,
    // 319).
    X = u16(width_memory - y - 1);
    Y = x;
  } else if (rotate == 180) {
    X = u16(width_memory - x - 1);
    Y = u16(height_memory - y - 1);
  } else if (rotate == 270) {
    X = y;
    Y = u16(height_memory - x - 1);
  } else {
    // Reached with an angle such as 45 from new_image: nothing is drawn and nothing printed.
    return;
  }
  // Mirroring acts on memory coordinates after the turn, so value 1 flips memory x at every
  // rotation.
  if (mirror == 1) {
    X = u16(width_memory - 1 - X);
  } else if (mirror == 2) {
    Y = u16(height_memory - 1 - Y);
  } else if (mirror == 3) {
    X = u16(width_memory - 1 - X);
    Y = u16(height_memory - 1 - Y);
  } else if (mirror != 0) {
    return;
  }
  // Reached when the logical size was set larger than the memory. With width 20 over a memory
  // width of 10 at rotation 180, x = 15 gives 10 - 15 - 1 = -6, wrapped to 65530.
  if (X >= width_memory || Y >= height_memory) {
    say(printed, "Debug : Exceeding display boundaries\r");
    return;
  }
  std::vector<uint16_t> &cells = buffers[static_cast<size_t>(image)];
  if (depth == 1) {
    // Eight pixels share the low byte of a cell, leftmost in the highest bit: X = 10 is cell 1,
    // mask 0x20. A write keeps the other seven bits but zeroes the cell's high byte.
    uint16_t &cell = cells[X / 8 + size_t{Y} * width_byte];
    unsigned byte = cell & 0xFF;
    if (c == 0) {
      byte &= ~(0x80u >> (X % 8));
    } else {
      byte |= 0x80u >> (X % 8);
    }
    cell = u16(byte);
  } else {
    // Any depth other than 1 stores a whole colour with its bytes exchanged: 0xF800 becomes
    // 0x00F8.
    cells[X + size_t{Y} * width_byte] = u16((c & 0xFF) << 8 | c >> 8);
  }
}

// Stores the value unexchanged, unlike set_pixel, and ignores rotation, mirroring and depth.
void Model::clear(uint16_t c) {
  for (size_t row = 0; row < height_byte; ++row) {
    for (size_t col = 0; col < width_byte; ++col) buffers[static_cast<size_t>(image)][col + row * width_byte] = c;
  }
}

void Model::clear_windows(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t c) {
  // Points at or beyond the logical size are dropped without a trace, so the loops stop there.
  for (uint32_t y = y0; y < y1 && y < height; ++y) {
    for (uint32_t x = x0; x < x1 && x < width; ++x) set_pixel(u16(x), u16(y), c);
  }
}

// Pixels are two bytes, low byte first, so `img` needs 2 * w * h of them. Clipping is against the
// memory size; set_pixel then applies the logical one.
void Model::draw_image(const std::vector<unsigned char> &img, uint16_t x0, uint16_t y0, uint16_t w, uint16_t h) {
  for (uint32_t j = 0; j < h; ++j) {
    for (uint32_t i = 0; i < w; ++i) {
      const uint32_t x = x0 + i, y = y0 + j;
      if (x < width_memory && y < height_memory) {
        const size_t k = 2 * (size_t{j} * w + i);
        set_pixel(u16(x), u16(y), u16(img[k] + 256 * img[k + 1]));
      }
    }
  }
}

// Takes one byte per cell, so every cell ends up between 0 and 255.
void Model::draw_bitmap(const std::vector<unsigned char> &bytes) {
  for (size_t y = 0; y < height_byte; ++y) {
    for (size_t x = 0; x < width_byte; ++x) {
      const size_t k = x + y * width_byte;
      buffers[static_cast<size_t>(image)][k] = bytes[k];
    }
  }
}

// Style 1 covers columns x - n to x + n - 2 and rows y - n to y + n - 1; size 1 gives (x - 1, y -
// 1) and (x - 1, y). Other styles give a square of side n - 1 from (x - 1, y - 1), nothing for
// sizes 0 and 1.
void Model::draw_point(uint16_t x, uint16_t y, uint16_t c, uint32_t size, uint32_t style) {
  if (x > width || y > height) {
    say(printed, "Debug : Paint_DrawPoint Input exceeds the normal display range\r");
    return;
  }
  // Signed, so that 2 * n - 1 is -1 for size 0 and the loop does not run.
  const int64_t n = size;
  if (style == 1) {
    for (int16_t XDir_Num = 0; XDir_Num < 2 * n - 1; XDir_Num++) {
      if (u16(x + XDir_Num - n) >= width) continue;  // the whole column would be dropped
      for (int16_t YDir_Num = 0; YDir_Num < 2 * n; YDir_Num++) set_pixel(u16(x + XDir_Num - n), u16(y + YDir_Num - n), c);
    }
  } else {
    for (int16_t XDir_Num = 0; XDir_Num < n - 1; XDir_Num++) {
      for (int16_t YDir_Num = 0; YDir_Num < n - 1; YDir_Num++) set_pixel(u16(x + XDir_Num - 1), u16(y + YDir_Num - 1), c);
    }
  }
}

void Model::draw_line(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t c, uint32_t w, uint32_t style) {
  if (x0 > width || y0 > height || x1 > width || y1 > height) {
    say(printed, "Debug : Paint_DrawLine Input exceeds the normal display range\r");
    return;
  }
  uint16_t Xpoint = x0, Ypoint = y0;
  // dx is the distance in x and dy the negated distance in y; Esp weighs one against the other.
  // From (0, 0) to (3, 1) they start at 3, -1 and 2, and the points are (0, 0), (1, 1), (2, 1),
  // (3, 1).
  const int32_t dx = x1 - x0 >= 0 ? x1 - x0 : x0 - x1;
  const int32_t dy = y1 - y0 <= 0 ? y1 - y0 : y0 - y1;
  const int32_t XAddway = x0 < x1 ? 1 : -1;
  const int32_t YAddway = y0 < y1 ? 1 : -1;
  int32_t Esp = dx + dy;
  uint8_t Dotted_Len = 0;
  for (;;) {
    Dotted_Len++;
    // Every third point of a dotted line is painted white rather than left out, so it covers what
    // was there.
    if (style == 1 && Dotted_Len % 3 == 0) {
      draw_point(Xpoint, Ypoint, 0xFFFF, w, 1);
      Dotted_Len = 0;
    } else {
      draw_point(Xpoint, Ypoint, c, w, 1);
    }
    if (2 * Esp >= dy) {
      if (Xpoint == x1) break;
      Esp += dy;
      Xpoint = u16(Xpoint + XAddway);
    }
    if (2 * Esp <= dx) {
      if (Ypoint == y1) break;
      Esp += dx;
      Ypoint = u16(Ypoint + YAddway);
    }
  }
}

void Model::draw_rectangle(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t c, uint32_t w,
                           uint32_t fill) {
  if (x0 > width || y0 > height || x1 > width || y1 > height) {
    say(printed, "Debug : Input exceeds the normal display range\r");
    return;
  }
  // Any nonzero `fill` fills, row y1 excluded, so y1 <= y0 draws nothing.
  if (fill != 0) {
    for (uint16_t Ypoint = y0; Ypoint < y1; Ypoint++) draw_line(x0, Ypoint, x1, Ypoint, c, w, 0);
  } else {
    draw_line(x0, y0, x1, y0, c, w, 0);
    draw_line(x0, y0, x0, y1, c, w, 0);
    draw_line(x1, y1, x1, y0, c, w, 0);
    draw_line(x1, y1, x0, y1, c, w, 0);
  }
}

void Model::draw_circle(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t c, uint32_t w, uint32_t fill) {
  // From radius 8346 on the 16-bit decision value would overflow: the library refuses those.
  if (cx > width || cy >= height || radius >= 8346) {
    say(printed, "Debug : Paint_DrawCircle Input exceeds the normal display range\r");
    return;
  }
  int16_t XCurrent = 0, YCurrent = static_cast<int16_t>(radius);
  int16_t Esp = static_cast<int16_t>(3 - 2 * radius);
  // Walks one eighth of the circle from (0, radius) until x passes y and mirrors it eight ways.
  // Radius 3 visits (0, 3), (1, 3) and (2, 2). A coordinate below 0 wraps to a large one, and
  // draw_point reports it if it exceeds the logical size.
  while (XCurrent <= YCurrent) {
    const int x = XCurrent;
    // Unlike in draw_rectangle, 1 alone fills, and the points then have size 1 whatever `w` says.
    if (fill == 1) {
      for (int16_t sCountY = XCurrent; sCountY <= YCurrent; sCountY++) {
        const int s = sCountY;
        draw_point(u16(cx + x), u16(cy + s), c, 1, 1);
        draw_point(u16(cx - x), u16(cy + s), c, 1, 1);
        draw_point(u16(cx - s), u16(cy + x), c, 1, 1);
        draw_point(u16(cx - s), u16(cy - x), c, 1, 1);
        draw_point(u16(cx - x), u16(cy - s), c, 1, 1);
        draw_point(u16(cx + x), u16(cy - s), c, 1, 1);
        draw_point(u16(cx + s), u16(cy - x), c, 1, 1);
        draw_point(u16(cx + s), u16(cy + x), c, 1, 1);
      }
    } else {
      const int y = YCurrent;
      draw_point(u16(cx + x), u16(cy + y), c, w, 1);
      draw_point(u16(cx - x), u16(cy + y), c, w, 1);
      draw_point(u16(cx - y), u16(cy + x), c, w, 1);
      draw_point(u16(cx - y), u16(cy - x), c, w, 1);
      draw_point(u16(cx - x), u16(cy - y), c, w, 1);
      draw_point(u16(cx + x), u16(cy - y), c, w, 1);
      draw_point(u16(cx + y), u16(cy - x), c, w, 1);
      draw_point(u16(cx + y), u16(cy + x), c, w, 1);
    }
    if (Esp < 0) {
      Esp = static_cast<int16_t>(Esp + 4 * XCurrent + 6);
    } else {
      Esp = static_cast<int16_t>(Esp + 10 + 4 * (XCurrent - YCurrent));
      YCurrent--;
    }
    XCurrent++;
  }
}

}  // namespace paint_model
