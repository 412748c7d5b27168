// The converter's BMP reader over the public BMP Suite: every file is decoded or refused with a
// reason, never harmed; every good file it decodes matches stb_image, and it refuses only the
// compressed ones among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../bmp/bmp_suite.h"
#include "image_file.h"

namespace {

struct Reference {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // empty when stb_image refused the file
};

// stb_image's pixels, alpha composited over white as the converter does (opaque pixels unchanged).
Reference stb_over_white(const std::vector<uint8_t> &file) {
  Reference ref;
  int channels = 0;
  stbi_uc *rgba =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &ref.width, &ref.height, &channels, 4);
  if (rgba == nullptr) return ref;
  ref.rgb.resize(size_t(ref.width) * size_t(ref.height) * 3);
  for (size_t i = 0; i < ref.rgb.size() / 3; ++i) {
    const unsigned alpha = rgba[4 * i + 3];
    for (size_t c = 0; c < 3; ++c) {
      ref.rgb[3 * i + c] = static_cast<uint8_t>((rgba[4 * i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
  stbi_image_free(rgba);
  return ref;
}

uint16_t bit_count(const std::vector<uint8_t> &file) {
  return file.size() >= 30 ? static_cast<uint16_t>(file[28] | file[29] << 8) : 0;
}

TEST(Img2cBmpSuite, DecodesOrRefusesEveryFileAndGoodOnesMatchStbImage) {
  const std::vector<bmp_suite::File> suite = bmp_suite::files();
  if (suite.empty()) GTEST_SKIP() << "BMP Suite not found beside the project";

  std::vector<std::string> matched, differ, refused, stb_refused;
  for (const bmp_suite::File &entry : suite) {
    SCOPED_TRACE(entry.name);
    const std::vector<uint8_t> file = bmp_suite::bytes(entry.path);
    pngio::RgbImage ours;
    std::string error;
    if (!img2c::decode_bmp(file, &ours, &error)) {
      EXPECT_FALSE(error.empty()) << "refused without a reason";
      // The converter reads uncompressed files only; every other good file must decode.
      if (entry.folder == "g") {
        EXPECT_TRUE(error.starts_with("compressed BMP")) << error;
      }
      refused.push_back(entry.name);
      continue;
    }
    ASSERT_EQ(ours.rgb.size(), size_t(ours.width) * size_t(ours.height) * 3);
    Reference theirs = stb_over_white(file);
    if (theirs.rgb.empty()) theirs = stb_over_white(bmp_suite::compacted(file));
    if (theirs.rgb.empty()) {
      stb_refused.push_back(entry.name);
      continue;
    }
    // Channels of fewer than eight bits are widened by rounding here and by repeating bits in
    // stb_image: they agree in the top five bits.
    const int shift = bit_count(file) == 16 ? 3 : 0;
    size_t wrong = 0;
    if (theirs.width != ours.width || theirs.height != ours.height) {
      wrong = 1;
    } else {
      for (size_t i = 0; i < ours.rgb.size(); ++i) wrong += (ours.rgb[i] >> shift) != (theirs.rgb[i] >> shift);
    }
    if (wrong == 0) {
      matched.push_back(entry.name);
    } else {
      // Questionable and bad files have no single right picture; good ones do.
      EXPECT_NE(entry.folder, "g") << wrong << " channel values differ from stb_image";
      differ.push_back(entry.name);
    }
  }
  bmp_suite::print_names("matched stb_image", matched);
  bmp_suite::print_names("differ", differ);
  bmp_suite::print_names("refused", refused);
  bmp_suite::print_names("stb_image refused", stb_refused);
  EXPECT_FALSE(matched.empty());
}

}  // namespace
