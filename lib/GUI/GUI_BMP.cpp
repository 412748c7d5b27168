#include "GUI_BMP.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "GUI_Paint.h"
#include "GUI_Raster.h"
#include "lcd_colour.h"
#include "message_emit.h"

static_assert(sizeof(BMPFILEHEADER) == 14 && sizeof(BMPINF) == 40);
static_assert(sizeof(RGBQUAD) == 3 && sizeof(ARGBQUAD) == 4);

namespace {

constexpr size_t kFileHeaderBytes = sizeof(BMPFILEHEADER);
constexpr size_t kHeaderBytes = kFileHeaderBytes + sizeof(BMPINF);
// Canvas coordinates are 16 bits wide: a longer row or a taller picture cannot be addressed.
constexpr uint64_t kMaxSide = 65535;
constexpr std::array<uint16_t, 6> kBitCounts{1, 4, 8, 16, 24, 32};
constexpr size_t kPaletteEntries = 256;
// Rows are read in chunks of whole pixels (a multiple of 2, 3 and 4 bytes), the pad bytes with the last one.
constexpr size_t kChunkBytes = 4092;
constexpr size_t kMaxPad = 3;

constexpr const char *kTooShort = "Debug : The file is shorter than a BMP header\r";
constexpr const char *kBadBitCount = "Debug : bBitCount must be 1, 4, 8, 16, 24 or 32\r";
constexpr const char *kTooLarge = "Debug : BMP width or height above 65535\r";

struct FileCloser {
  void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

constexpr uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
constexpr uint32_t le32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

BMPFILEHEADER parse_file_header(const uint8_t *p) {
  return {le16(p), le32(p + 2), le16(p + 6), le16(p + 8), le32(p + 10)};
}

BMPINF parse_info(const uint8_t *p) {
  return {le32(p),      le32(p + 4),  le32(p + 8),  le16(p + 12), le16(p + 14), le32(p + 16),
          le32(p + 20), le32(p + 24), le32(p + 28), le32(p + 32), le32(p + 36)};
}

// 5-5-5 to 5-6-5: green is widened so that full intensity stays full (31 -> 63).
constexpr uint16_t rgb555_to_565(uint16_t v) {
  const unsigned green = ((v >> 5) & 0x1Fu) * 63u / 31u;
  return static_cast<uint16_t>(((v >> 10) & 0x1Fu) << 11 | green << 5 | (v & 0x1Fu));
}

// Offsets beyond what fseek can address lie past the end of any file it can read.
bool seek_to(FILE *f, uint64_t offset) {
  return offset <= static_cast<uint64_t>(LONG_MAX) && std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

// The pixel array. A short read leaves the file at its end, where every later read would come up empty
// as well; it is not asked again.
class PixelStream {
 public:
  PixelStream(FILE *f, uint64_t offset) : f_(f), at_end_(!seek_to(f, offset)) {}

  size_t read(uint8_t *dst, size_t n) {
    if (at_end_) return 0;
    const size_t got = std::fread(dst, 1, n, f_);
    at_end_ = got < n;
    return got;
  }

 private:
  FILE *f_;
  bool at_end_;
};

enum class Decoding { Palette, Rgb565, Rgb555, Skip, Bgr };

struct Format {
  uint16_t bits;
  uint32_t width;
  Decoding decoding;
  std::array<uint16_t, kPaletteEntries> palette;
};

Decoding decoding_of(const BMPINF &info) {
  if (info.bBitCount < 16) return Decoding::Palette;
  if (info.bBitCount > 16) return Decoding::Bgr;
  if (info.bInfoSize == 56) return Decoding::Rgb565;
  if (info.bInfoSize == 40 && info.bCompression == 0) return Decoding::Rgb555;
  return Decoding::Skip;
}

// The palette follows the info header, whatever its length. Entries the file does not hold stay black.
std::array<uint16_t, kPaletteEntries> read_palette(FILE *f, const BMPINF &info) {
  std::array<RGBQUAD, kPaletteEntries> RGBPAD{};
  const size_t entries = size_t{1} << info.bBitCount;
  std::array<uint8_t, 4 * kPaletteEntries> raw{};
  size_t got = 0;
  if (seek_to(f, kFileHeaderBytes + uint64_t{info.bInfoSize})) got = std::fread(raw.data(), 1, 4 * entries - 1, f);
  for (size_t i = 0; i < entries && 4 * i < got; ++i) {
    std::memcpy(&RGBPAD[i], &raw[4 * i], std::min(sizeof(RGBQUAD), got - 4 * i));
  }
  std::array<uint16_t, kPaletteEntries> colours{};
  std::ranges::transform(RGBPAD, colours.begin(),
                         [](const RGBQUAD &q) { return lcd_rgb565(q.rgbRed, q.rgbGreen, q.rgbBlue); });
  return colours;
}

// Takes the decoded pixels of a row, left to right from column col, and hands them to the canvas
// in runs: the cells written are those of one Paint_SetPixel(col + i, y, colour) per pixel.
class RowWriter {
 public:
  RowWriter(const gui_raster::Raster &canvas, uint32_t col, uint16_t y) : canvas_(canvas), col_(col), y_(y) {}
  RowWriter(const RowWriter &) = delete;
  RowWriter &operator=(const RowWriter &) = delete;
  ~RowWriter() { flush(); }

  void put(uint16_t colour) {
    run_[2 * count_] = static_cast<unsigned char>(colour & 0xFF);
    run_[2 * count_ + 1] = static_cast<unsigned char>(colour >> 8);
    if (++count_ == kRunPixels) flush();
  }

 private:
  static constexpr uint32_t kRunPixels = 512;

  void flush() {
    canvas_.copy_row(static_cast<uint16_t>(col_), y_, count_, run_.data());
    col_ += count_;
    count_ = 0;
  }

  const gui_raster::Raster &canvas_;
  uint32_t col_;
  uint16_t y_;
  uint32_t count_ = 0;
  std::array<unsigned char, 2 * kRunPixels> run_;  // colours low byte first, as copy_row reads them
};

uint32_t draw_bgr(RowWriter &out, const uint8_t *p, size_t n, size_t size) {
  const auto count = static_cast<uint32_t>(n / size);
  for (uint32_t i = 0; i < count; ++i, p += size) {
    const ARGBQUAD px{p[0], p[1], p[2], 0};  // the fourth byte of a 32-bit pixel is not used
    out.put(lcd_rgb565(px.rgbRed, px.rgbGreen, px.rgbBlue));
  }
  return count;
}

// Draws the whole pixels held in n bytes of a row, the first at column col; returns how many there were.
uint32_t draw_pixels(const gui_raster::Raster &canvas, const Format &fmt, const uint8_t *p, size_t n, uint32_t col,
                     uint16_t y) {
  RowWriter out(canvas, col, y);
  switch (fmt.decoding) {
    case Decoding::Palette: {
      const int bits = fmt.bits;
      const unsigned mask = (1u << bits) - 1u;
      const auto count = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{n} * (8u / bits), fmt.width - col));
      // Leftmost pixel in the most significant bits; the row's last byte may hold fewer.
      uint32_t i = 0;
      for (const uint8_t *byte = p; i < count; ++byte) {
        for (int shift = 8 - bits; shift >= 0 && i < count; shift -= bits, ++i) {
          out.put(fmt.palette[(*byte >> shift) & mask]);
        }
      }
      return count;
    }
    case Decoding::Rgb565:
    case Decoding::Rgb555:
    case Decoding::Skip: {
      const auto count = static_cast<uint32_t>(n / 2);
      if (fmt.decoding == Decoding::Skip) return count;
      for (uint32_t i = 0; i < count; ++i) {
        const uint16_t v = le16(p + 2 * i);
        out.put(fmt.decoding == Decoding::Rgb565 ? v : rgb555_to_565(v));
      }
      return count;
    }
    case Decoding::Bgr:
      return draw_bgr(out, p, n, fmt.bits / 8u);
  }
  return 0;
}

// One report per row that the file ends in or before; col and row count in file order.
void report_short_read(uint16_t bits, uint32_t col, uint32_t row) {
  const int error = errno;  // the reason of the read, not of saying the first line
  if (bits > 16) {
    lcd_message::sayf(LCD_MESSAGE_INFO, "x:%d,y:%d\r", static_cast<int>(col), static_cast<int>(row));
    errno = error;
    lcd_message::say_errno("get bmpdata: \r\n");
  } else {
    lcd_message::say_errno("get bmpdata:\r\n");
  }
}

}  // namespace

uint8_t GUI_ReadBmp(const char *path) {
  const File file{path != nullptr ? std::fopen(path, "rb") : nullptr};
  if (!file) {
    lcd_message::say(LCD_MESSAGE_WARNING, "Debug : Cann't open the file!");
    return 0;
  }
  lcd_message::sayf(LCD_MESSAGE_INFO, "open:%s ", path);

  std::array<uint8_t, kHeaderBytes> raw{};
  if (std::fread(raw.data(), 1, raw.size(), file.get()) != raw.size()) {
    lcd_message::say(LCD_MESSAGE_WARNING, kTooShort);
    return 0;
  }
  const BMPFILEHEADER header = parse_file_header(raw.data());
  const BMPINF info = parse_info(raw.data() + kFileHeaderBytes);
  lcd_message::sayf(LCD_MESSAGE_INFO, "bBitCount=%d ", info.bBitCount);

  if (std::ranges::find(kBitCounts, info.bBitCount) == kBitCounts.end()) {
    lcd_message::say(LCD_MESSAGE_WARNING, kBadBitCount);
    return 0;
  }
  // A negative height, read as a signed count, marks rows stored top row first.
  const auto signed_height = static_cast<int32_t>(info.bHeight);
  const bool top_down = signed_height < 0;
  const uint64_t rows = top_down ? uint64_t{0} - static_cast<uint64_t>(int64_t{signed_height}) : info.bHeight;
  if (info.bWidth > kMaxSide || rows > kMaxSide) {
    lcd_message::say(LCD_MESSAGE_WARNING, kTooLarge);
    return 0;
  }

  Format fmt{info.bBitCount, info.bWidth, decoding_of(info), {}};
  if (fmt.decoding == Decoding::Palette) fmt.palette = read_palette(file.get(), info);

  const uint64_t row_bytes = (uint64_t{info.bWidth} * info.bBitCount + 7) / 8;
  const size_t pad = static_cast<size_t>((4 - row_bytes % 4) % 4);
  std::array<uint8_t, kChunkBytes + kMaxPad> chunk;
  PixelStream pixels{file.get(), header.bOffset};
  const gui_raster::Raster canvas;
  for (uint32_t row = 0; row < rows; ++row) {
    const auto y = static_cast<uint16_t>(top_down ? row : rows - 1 - row);
    uint32_t col = 0;
    for (uint64_t left = row_bytes; left > 0;) {
      const auto take = static_cast<size_t>(std::min<uint64_t>(left, kChunkBytes));
      const size_t got = pixels.read(chunk.data(), take == left ? take + pad : take);
      col += draw_pixels(canvas, fmt, chunk.data(), std::min(got, take), col, y);
      if (got < take) {
        report_short_read(info.bBitCount, col, row);
        break;
      }
      left -= take;
    }
  }
  return 0;
}
