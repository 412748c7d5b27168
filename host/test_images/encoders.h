// Test pictures made with the formats' own encoders (libpng, libjpeg-turbo, giflib), in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace encoders {

using Bytes = std::vector<uint8_t>;

// ---- PNG ----
struct PngSpec {
  uint32_t width = 8, height = 8;
  int color_type = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bit_depth = 8;
  bool interlaced = false;
  bool transparency = false;  // a tRNS chunk (palette alphas, or one transparent grey or RGB value)
};
// Samples are a deterministic mix of gradients and noise covering the whole range of each depth.
Bytes png(const PngSpec &spec);
// The signature and header of an RGB picture of any declared size, then the start of its data.
Bytes png_header(uint32_t width, uint32_t height);
// An RGBA picture (8 bits a channel), rows top first.
Bytes png_rgba(uint32_t width, uint32_t height, const std::vector<uint8_t> &rgba);

// ---- JPEG ----
struct JpegSpec {
  uint32_t width = 33, height = 17;
  bool grey = false;
  bool progressive = false;
  int h_sampling = 2, v_sampling = 2;  // of the luma component: 2 x 2 is 4:2:0, 1 x 1 is 4:4:4
  int quality = 90;
};
Bytes jpeg(const JpegSpec &spec);
// An RGB picture (8 bits a channel).
Bytes jpeg_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t> &rgb, int quality, bool progressive);
// A four-colour picture (8 bits an ink, c m y k), stored as given (as Adobe's encoders store inks,
// inverted: 255 is no ink) with Adobe's APP14 marker; as YCCK when `ycck`.
Bytes jpeg_cmyk(uint32_t width, uint32_t height, const std::vector<uint8_t> &cmyk, bool ycck);

// ---- GIF ----
struct GifFrame {
  uint16_t left = 0, top = 0, width = 1, height = 1;
  std::vector<uint8_t> indices;  // width x height
  std::vector<uint8_t> palette;  // local colour table (r, g, b each), empty for the global one
  int transparent = -1;
  int disposal = 0;
  int delay_cs = 0;
  bool interlaced = false;
};
struct GifSpec {
  uint16_t width = 1, height = 1;
  std::vector<uint8_t> palette;  // global colour table, may be empty
  int loops = -1;                // NETSCAPE2.0 loop count, -1 for none
  std::vector<GifFrame> frames;
};
Bytes gif(const GifSpec &spec);

// A palette of n colours (n a power of two from 2 to 256) spread over the colour cube.
std::vector<uint8_t> palette(int n, int seed);

// Writes bytes to a file under the build tree and returns its path.
std::string write_temp(const std::string &name, const Bytes &bytes);

}  // namespace encoders
