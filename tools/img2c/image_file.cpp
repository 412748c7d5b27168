/*
 * Reads a picture file into memory and turns it into 8-bit RGB, refusing what is too large to
 * convert. load_image reads the bytes under a length limit, asks the image library which format
 * they are, and sends them down the PNG or the BMP path. Both paths share size_refusal: the PNG
 * path calls it on the header's numbers before decoding, the BMP path hands it to the decoder as a
 * callback. Failures come back as false with a text, to which load_image adds the path.
 */
#include "image_file.h"

#include "GUI_ImageFormats.h"
#include "bmp_decoder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>

namespace img2c {
namespace {

// Returns false in every case, so callers can set the message and leave in one statement. A null
// error drops the text.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. There is no bounds check, so the caller
// must know that at + 3 lies inside b.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

// The + 127 rounds to the nearest value instead of down. Alpha 255 gives c back and alpha 0 gives
// 255; c = 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
uint8_t over_white(uint8_t c, uint8_t alpha) {
  return static_cast<uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

std::string size_text(long long w, long long h) {
  return std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

// Empty when a picture of w x h can be converted, otherwise why not.
std::string size_refusal(const char* kind, long long w, long long h) {
  if (w > kMaxSide || h > kMaxSide) {
    return std::string(kind) + " of " + size_text(w, h) + " is too big: canvas coordinates stop at " +
           std::to_string(kMaxSide);
  }
  // 2048 x 2048 is exactly the limit and passes, while 65535 x 65, within the side limit, is
  // 4259775 pixels and is refused.
  if (w * h > kMaxPixels) {
    return std::string(kind) + " of " + size_text(w, h) + " is too big: img2c takes at most " +
           std::to_string(kMaxPixels) + " pixels";
  }
  return "";
}

std::string bmp_size_refusal(long long w, long long h) { return size_refusal("BMP", w, h); }

}  // namespace

bool decode_bmp(const std::vector<uint8_t>& file, pngio::RgbImage* image, std::string* error) {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  if (!lcd_image::decode_bmp_rgba(file.data(), file.size(), bmp_size_refusal, width, height, rgba, why)) {
    return fail(error, why);
  }
  // The picture is touched only after decoding has succeeded, so a refused BMP leaves the caller's
  // image as it was.
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->rgb.resize(rgba.size() / 4 * 3);
  for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
    for (int c = 0; c < 3; ++c) image->rgb[o + c] = over_white(rgba[i + c], rgba[i + 3]);
  }
  return true;
}

bool load_image(const std::string& path, pngio::RgbImage* image, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return fail(error, "cannot open " + path + ": " + std::strerror(errno));
  struct stat st{};
  // On Linux fopen can open a folder for reading and only the later read fails, so this check
  // gives the clearer message.
  if (fstat(fileno(in.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
    return fail(error, path + ": is a folder, not a file");
  }
  std::vector<uint8_t> file;
  uint8_t block[1 << 16];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) {
    // Counted as read, so that devices and pipes are held to the same limit as files.
    if (static_cast<int64_t>(file.size() + got) > kMaxFileBytes) {
      return fail(error, path + ": longer than " + std::to_string(kMaxFileBytes >> 20) +
                             " MiB, more than any picture img2c takes");
    }
    file.insert(file.end(), block, block + got);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells a complete file
  // from a cut one.
  if (std::ferror(in.get())) return fail(error, "cannot read " + path + ": " + std::strerror(errno));

  const GUI_IMAGE_FORMAT* format = GUI_ImageFormatOfData(file.data(), file.size());
  const std::string name = format ? format->Name : "";
  if (name == "PNG") {
    // The size is in the header chunk that must come first; refusing there spares decoding a
    // picture that cannot be drawn.
    // A PNG without it there is not valid, so libpng need not see it.
    if (file.size() < 24 || std::memcmp(&file[12], "IHDR", 4) != 0) {
      return fail(error, path + ": PNG without a header chunk");
    }
    // A PNG starts with an 8-byte signature, then the chunk's 4-byte length and 4-byte type, which
    // puts the width at 16 and the height at 20. The 24-byte minimum above covers both reads.
    const uint32_t width = be32(file, 16), height = be32(file, 20);
    if (const std::string why = size_refusal("PNG", width, height); !why.empty()) return fail(error, path + ": " + why);
    return pngio::read_png_bytes(file, path, image, error);
  }
  if (name == "BMP") {
    std::string why;
    if (!decode_bmp(file, image, &why)) return fail(error, path + ": " + why);
    return true;
  }
  // Reached when no format was recognised, which leaves name empty, and for a recognised format
  // other than these two.
  return fail(error, path + ": not a PNG or BMP image");
}

}  // namespace img2c
