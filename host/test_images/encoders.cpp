/*
 * Builds PNG, JPEG and GIF files in memory by driving libpng, libjpeg and giflib, with pixels
 * computed from position alone, so the same spec gives the same picture. PNG and GIF output is
 * appended to a Bytes vector by a write callback, while JPEG output is collected in a buffer that
 * libjpeg allocates and is then copied. The spec functions first work out pixels or palettes, then
 * hand them to one encoding routine per format. Errors reported by libpng and giflib become
 * std::runtime_error. The order of the library calls matters throughout, because headers are
 * written before the data they describe.
 */
#include "encoders.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace encoders {
namespace {

// A value of `bits` bits for sample s of pixel (x, y): gradients along x and y with some noise,
// so every depth's whole range appears.
uint32_t sample(uint32_t x, uint32_t y, int s, int bits, uint32_t width, uint32_t height) {
  const uint32_t top = (1u << bits) - 1;
  // Unsigned arithmetic wraps, so this is a repeatable hash of position and sample number, not a
  // random draw.
  const uint32_t noise = (x * 7919u + y * 104729u + s * 31337u) * 2654435761u >> 7;
  switch (s % 3) {
    case 0:
      // Scaled so that the last column reaches the top value: at 4 bits and width 8, x = 7 gives 7
      // * 15 / 7 = 15. A width of 1 would divide by zero, so it gets the top value.
      return width > 1 ? x * top / (width - 1) : top;
    case 1:
      return height > 1 ? y * top / (height - 1) : 0;
    default:
      return noise & top;
  }
}

void png_write(png_structp png, png_bytep data, size_t length) {
  // The io pointer is the Bytes that png_set_write_fn was given; libpng calls this many times,
  // each call adding the next piece.
  auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void png_flush(png_structp) {}

Bytes png_encode(uint32_t width, uint32_t height, int color_type, int bit_depth, bool interlaced,
                 const std::vector<std::vector<uint8_t>> &rows, const std::vector<png_color> &palette,
                 const std::vector<uint8_t> &trans_alpha, const png_color_16 *trans_value) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng prints its message and jumps here, where the failure turns
  // into an exception.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png encoder failed");
  png_set_write_fn(png, &out, png_write, png_flush);
  png_set_IHDR(png, info, width, height, bit_depth, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Palette pictures pass a list of alphas and the others a single colour value; libpng picks the
  // one that fits the colour type.
  if (!trans_alpha.empty() || trans_value) {
    png_set_tRNS(png, info, trans_alpha.empty() ? nullptr : trans_alpha.data(), static_cast<int>(trans_alpha.size()),
                 trans_value);
  }
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  pointers.reserve(rows.size());
  // libpng's row pointers are not const, though writing only reads the rows. They point into
  // `rows`, which must outlive png_write_image.
  for (const auto &row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

Bytes png(const PngSpec &spec) {
  const int channels = spec.color_type == 0 || spec.color_type == 3 ? 1
                       : spec.color_type == 4                       ? 2
                       : spec.color_type == 2                       ? 3
                                                                    : 4;
  std::vector<std::vector<uint8_t>> rows(spec.height);
  std::vector<uint32_t> first_pixel(channels);
  for (uint32_t y = 0; y < spec.height; ++y) {
    std::vector<uint8_t> &row = rows[y];
    // Rounded up to whole bytes: 3 grey pixels of 4 bits are 12 bits, so 2 bytes. The zero fill
    // matters because small samples are OR-ed in.
    row.assign((size_t{spec.width} * channels * spec.bit_depth + 7) / 8, 0);
    for (uint32_t x = 0; x < spec.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The alpha of grey + alpha asks for sample 3, as RGBA's alpha does, and so follows the
        // gradient along x.
        uint32_t v = sample(x, y, c + (spec.color_type == 4 && c == 1 ? 2 : 0), spec.bit_depth, spec.width, spec.height);
        // Indices count up in reading order and wrap: at 4 bits and width 8, pixel (3, 2) is 19 %
        // 16 = 3.
        if (spec.color_type == 3) v = (x + y * spec.width) % (1u << spec.bit_depth);
        if (x == 1 && y == 0) first_pixel[c] = v;  // the tRNS value: this pixel becomes transparent
        const size_t bit = (size_t{x} * channels + c) * spec.bit_depth;
        if (spec.bit_depth == 16) {
          // PNG stores 16-bit samples high byte first.
          row[bit / 8] = static_cast<uint8_t>(v >> 8);
          row[bit / 8 + 1] = static_cast<uint8_t>(v);
        } else {
          // Samples fill a byte from its high end: at 2 bits the second grey pixel has bit = 2, so
          // it shifts by 8 - 2 - 2 = 4 into bits 5 and 4.
          row[bit / 8] |= static_cast<uint8_t>(v << (8 - spec.bit_depth - bit % 8));
        }
      }
    }
  }
  std::vector<png_color> palette;
  std::vector<uint8_t> alphas;
  png_color_16 value{};
  if (spec.color_type == 3) {
    // The qualified name is needed because the local `palette` hides the function. One entry is
    // made for each possible index.
    const std::vector<uint8_t> p = encoders::palette(1 << spec.bit_depth, spec.bit_depth);
    for (size_t i = 0; i < p.size(); i += 3) palette.push_back({p[i], p[i + 1], p[i + 2]});
    if (spec.transparency) {
      // Alphas run 0, 97, 194, 35 and so on; 97 is odd, so even 256 entries all get different
      // values.
      for (size_t i = 0; i < palette.size(); ++i) alphas.push_back(static_cast<uint8_t>(i * 97 % 256));
    }
  } else if (spec.transparency) {
    // Grey pictures use `gray` and RGB ones the three colours, so both are filled and libpng reads
    // what applies.
    value.gray = static_cast<png_uint_16>(first_pixel[0]);
    value.red = static_cast<png_uint_16>(first_pixel[0]);
    value.green = static_cast<png_uint_16>(channels > 1 ? first_pixel[1] : 0);
    value.blue = static_cast<png_uint_16>(channels > 2 ? first_pixel[2] : 0);
  }
  const bool with_value = spec.transparency && spec.color_type != 3;
  return png_encode(spec.width, spec.height, spec.color_type, spec.bit_depth, spec.interlaced, rows, palette, alphas,
                    with_value ? &value : nullptr);
}

Bytes png_header(uint32_t width, uint32_t height) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png encoder failed");
  // libpng refuses sides above a million by default; raising the limits lets very large declared
  // sizes through.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_write_fn(png, &out, png_write, png_flush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Ended without png_write_end, so no pixel rows are needed and `out` holds just the signature
  // and header chunks.
  png_destroy_write_struct(&png, &info);
  // The start of an image data chunk, where the header's reader stops.
  const uint8_t idat[8] = {0, 0, 0, 64, 'I', 'D', 'A', 'T'};
  out.insert(out.end(), idat, idat + 8);
  // These 64 zero bytes match the chunk's declared length. No checksum or end chunk follows, so
  // only the header is of use.
  out.resize(out.size() + 64, 0);
  return out;
}

Bytes png_rgba(uint32_t width, uint32_t height, const std::vector<uint8_t> &rgba) {
  std::vector<std::vector<uint8_t>> rows(height);
  for (uint32_t y = 0; y < height; ++y) {
    // `rgba` must hold width * height * 4 bytes, as the iterators are not checked against its end.
    rows[y].assign(rgba.begin() + ptrdiff_t(size_t{y} * width * 4), rgba.begin() + ptrdiff_t(size_t{y + 1} * width * 4));
  }
  return png_encode(width, height, PNG_COLOR_TYPE_RGBA, 8, false, rows, {}, {}, nullptr);
}

namespace {

// `pixels` of `components` (1 grey, 3 RGB) samples each; luma sampled h x v to chroma's 1 x 1.
Bytes jpeg_encode(uint32_t width, uint32_t height, int components, const std::vector<uint8_t> &pixels, int quality,
                  bool progressive, int h_sampling, int v_sampling) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate and grow one itself; pointer and size are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  // 5 is only a marker for YCCK: its input is still four inks a pixel.
  cinfo.input_components = components == 5 ? 4 : components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // Defaults follow from the input colour space, so that is set before this call; the later
  // settings come after it or they would be reset.
  jpeg_set_defaults(&cinfo);
  // 4: CMYK stored as CMYK, 5: the same inks stored as YCCK; both with Adobe's APP14.
  if (components == 5) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Only RGB input takes the sampling factors; grey and four-ink pictures keep libjpeg's own,
  // whatever the caller passed.
  if (components == 3) {
    cinfo.comp_info[0].h_samp_factor = h_sampling;
    cinfo.comp_info[0].v_samp_factor = v_sampling;
  }
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < height) {
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the next
    // row.
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t{cinfo.next_scanline} * width * cinfo.input_components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  // libjpeg allocated the buffer with malloc and leaves it to the caller, hence free after the
  // copy.
  std::free(buffer);
  return out;
}

}  // namespace

Bytes jpeg_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t> &rgb, int quality, bool progressive) {
  return jpeg_encode(width, height, 3, rgb, quality, progressive, 2, 2);
}

Bytes jpeg_cmyk(uint32_t width, uint32_t height, const std::vector<uint8_t> &cmyk, bool ycck) {
  return jpeg_encode(width, height, ycck ? 5 : 4, cmyk, 95, false, 1, 1);
}

Bytes jpeg(const JpegSpec &spec) {
  const int channels = spec.grey ? 1 : 3;
  std::vector<uint8_t> pixels;
  for (uint32_t y = 0; y < spec.height; ++y) {
    for (uint32_t x = 0; x < spec.width; ++x) {
      for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<uint8_t>(sample(x, y, c, 8, spec.width, spec.height)));
    }
  }
  return jpeg_encode(spec.width, spec.height, channels, pixels, spec.quality, spec.progressive, spec.h_sampling,
                     spec.v_sampling);
}

namespace {

int gif_write(GifFileType *gif, const GifByteType *data, int length) {
  auto *out = static_cast<Bytes *>(gif->UserData);
  out->insert(out->end(), data, data + length);
  // giflib takes any count other than `length` as a failed write.
  return length;
}

// An empty palette gives null, which tells giflib there is no table. GifMakeMapObject also returns
// null unless the count is a power of two. The caller frees the result.
ColorMapObject *color_map(const std::vector<uint8_t> &rgb) {
  if (rgb.empty()) return nullptr;
  const int n = static_cast<int>(rgb.size() / 3);
  std::vector<GifColorType> colors(n);
  for (int i = 0; i < n; ++i) colors[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return GifMakeMapObject(n, colors.data());
}

void check(int status) {
  if (status == GIF_ERROR) throw std::runtime_error("gif encoder failed");
}

}  // namespace

Bytes gif(const GifSpec &spec) {
  Bytes out;
  int error = 0;
  GifFileType *g = EGifOpen(&out, gif_write, &error);
  if (!g) throw std::runtime_error("gif encoder failed");
  // Selects GIF89a, which the extensions below belong to; it must precede the screen descriptor,
  // as the signature is written with that.
  EGifSetGifVersion(g, true);
  ColorMapObject *global = color_map(spec.palette);
  check(EGifPutScreenDesc(g, spec.width, spec.height, 8, 0, global));
  // giflib keeps its own copy of the table, so ours can go at once.
  GifFreeMapObject(global);
  if (spec.loops >= 0) {
    check(EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(g, 11, "NETSCAPE2.0"));
    // Sub-block 1 with the count low byte first: 300 loops is stored as 44, 1. Zero is written
    // too, and means forever.
    const uint8_t loop[3] = {1, static_cast<uint8_t>(spec.loops), static_cast<uint8_t>(spec.loops >> 8)};
    check(EGifPutExtensionBlock(g, 3, loop));
    check(EGifPutExtensionTrailer(g));
  }
  for (const GifFrame &f : spec.frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = f.disposal;
    gcb.DelayTime = f.delay_cs;
    gcb.TransparentColor = f.transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    // A graphics control block applies to the image after it, so it is written before each frame's
    // descriptor.
    check(EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
    ColorMapObject *local = color_map(f.palette);
    // giflib forgets, without freeing it, the previous frame's local table when a frame has none.
    if (!local && g->Image.ColorMap) {
      GifFreeMapObject(g->Image.ColorMap);
      g->Image.ColorMap = nullptr;
    }
    check(EGifPutImageDesc(g, f.left, f.top, f.width, f.height, f.interlaced, local));
    GifFreeMapObject(local);
    // Interlaced frames are written in their four passes' order.
    std::vector<int> order;
    if (f.interlaced) {
      // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p) {
        for (int r = start[p]; r < f.height; r += step[p]) order.push_back(r);
      }
    } else {
      for (int r = 0; r < f.height; ++r) order.push_back(r);
    }
    for (const int r : order) {
      std::vector<GifPixelType> row(f.indices.begin() + r * f.width, f.indices.begin() + (r + 1) * f.width);
      check(EGifPutLine(g, row.data(), f.width));
    }
  }
  // Closing writes the trailer, so `out` is a complete GIF only after this.
  check(EGifCloseFile(g, &error));
  return out;
}

std::vector<uint8_t> palette(int n, int seed) {
  std::vector<uint8_t> p;
  for (int i = 0; i < n; ++i) {
    const uint32_t h = (static_cast<uint32_t>(i) * 2654435761u) ^ (static_cast<uint32_t>(seed) * 40503u);
    // Red is an even ramp, 0, 85, 170, 255 for n = 4, while green and blue come from the hash. The
    // max avoids dividing by zero when n is 1.
    p.push_back(static_cast<uint8_t>(i * 255 / std::max(1, n - 1)));
    p.push_back(static_cast<uint8_t>(h >> 8));
    p.push_back(static_cast<uint8_t>(h >> 20));
  }
  return p;
}

std::string write_temp(const std::string &name, const Bytes &bytes) {
  // The folder must already exist, since fopen does not create it; a second call with the same
  // name replaces the file.
  std::string path = std::string(LCD_BINARY_DIR) + "/tests/image_" + name;
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace encoders
