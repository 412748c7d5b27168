// libFuzzer target: the input is a BMP file, loaded with GUI_ReadBmp into a small 16-bit canvas, then
// decoded by the image library's BMP format and drawn as GUI_ReadImage draws it.
#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "image_fuzz.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kCanvasWidth = 64;
constexpr uint16_t kCanvasHeight = 48;
// A truncated file is read row by row to its stated height, each row reporting its short read: a
// height of millions takes minutes without being wrong. Such inputs are skipped; heights that read
// as negative (top-down files) are kept when their magnitude is small.
constexpr uint32_t kMaxRows = 4096;

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool too_many_rows(const uint8_t* data, size_t size) {
  constexpr size_t kHeightOffset = 22;
  if (size < kHeightOffset + 4) return false;
  const uint32_t height = le32(data + kHeightOffset);
  const uint32_t magnitude = height > 0x7FFFFFFFu ? 0u - height : height;
  return magnitude > kMaxRows;
}

const std::string& scratch_path() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/bmp_fuzz_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    return pattern;
  }();
  return path;
}

void remove_scratch() { unlink(scratch_path().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loader's progress lines would drown libFuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (too_many_rows(data, size)) return -1;
  static const bool cleanup_registered = std::atexit(remove_scratch) == 0;
  (void)cleanup_registered;
  const std::string& path = scratch_path();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  std::vector<uint16_t> canvas(size_t{kCanvasWidth} * kCanvasHeight);
  Paint_NewImage(canvas.data(), kCanvasWidth, kCanvasHeight, 0, 0x0000, 16);
  GUI_ReadBmp(path.c_str());
  return image_fuzz::decode_and_draw(data, size, lcd_image::decode_bmp);
}
