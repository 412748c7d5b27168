// GIF animation: disposal methods, transparency, delays, the loop count, errors mid-way and the
// memory the decoder holds.
#include <gtest/gtest.h>

#include "GUI_Image.h"
#include "gif_decoder.h"
#include "image_support.h"

namespace {

using image_test::Canvas;
using image_test::kBackground;

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;

encoders::GifFrame rect(uint16_t left, uint16_t top, uint16_t w, uint16_t h, uint8_t index, int disposal, int delay) {
  return {left, top, w, h, std::vector<uint8_t>(size_t{w} * h, index), {}, -1, disposal, delay, false};
}

// An 8 x 4 screen: red everywhere (kept); green on the left half (then restored to what was under
// it); blue on the right half with transparent holes (then cleared to the background); one green pixel.
encoders::GifSpec disposals(int loops) {
  encoders::GifSpec spec;
  spec.width = 8;
  spec.height = 4;
  spec.palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  spec.loops = loops;
  encoders::GifFrame blue = rect(4, 0, 4, 4, 3, 2, 30);
  blue.transparent = 0;
  blue.indices[5] = 0;  // (5, 1)
  spec.frames = {rect(0, 0, 8, 4, 1, 1, 10), rect(0, 0, 4, 4, 2, 3, 20), blue, rect(7, 3, 1, 1, 2, 0, 0)};
  return spec;
}

// The frames as the format defines them, one character a pixel: r, g, b, or . for transparent.
const char *const kFrames[4] = {
    "rrrrrrrr" "rrrrrrrr" "rrrrrrrr" "rrrrrrrr",
    "ggggrrrr" "ggggrrrr" "ggggrrrr" "ggggrrrr",
    "rrrrbbbb" "rrrrbrbb" "rrrrbbbb" "rrrrbbbb",
    "rrrr...." "rrrr...." "rrrr...." "rrrr...g",
};

std::string drawn(const GUI_GIF_ANIMATION *gif) {
  Canvas canvas(8, 4);
  EXPECT_EQ(GUI_GifDrawFrame(gif, nullptr), 0);
  std::string out;
  for (uint16_t y = 0; y < 4; ++y) {
    for (uint16_t x = 0; x < 8; ++x) {
      const uint16_t c = canvas.at(x, y);
      out += c == kRed ? 'r' : c == kGreen ? 'g' : c == kBlue ? 'b' : c == kBackground ? '.' : '?';
    }
  }
  return out;
}

TEST(ImageAnimation, DisposalMethodsTransparencyAndDelays) {
  const encoders::Bytes file = encoders::gif(disposals(-1));
  GUI_GIF_ANIMATION *gif = GUI_OpenGifAnimationData(file.data(), file.size());
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(GUI_GifWidth(gif), 8);
  EXPECT_EQ(GUI_GifHeight(gif), 4);
  EXPECT_EQ(GUI_GifDrawFrame(gif, nullptr), 1) << "no frame yet";
  const uint32_t delays[4] = {100, 200, 300, 0};
  for (int i = 0; i < 4; ++i) {
    uint32_t delay = 12345;
    ASSERT_EQ(GUI_GifNextFrame(gif, &delay), 1) << "frame " << i;
    EXPECT_EQ(delay, delays[i]) << "frame " << i;
    EXPECT_EQ(drawn(gif), kFrames[i]) << "frame " << i;
  }
  uint32_t delay = 0;
  EXPECT_EQ(GUI_GifNextFrame(gif, &delay), 0);
  EXPECT_EQ(GUI_GifNextFrame(gif, &delay), 0);
  GUI_CloseGifAnimation(gif);
}

// stb_image as the reference for frames kept, cleared to the background where nothing was under
// them, with transparent holes and a local palette. (Its restore-to-previous reads outside its
// buffer, and its restore-to-background puts back what was under the frame, which the format
// gives to restore-to-previous: both are checked by the test above instead.)
TEST(ImageAnimation, FramesLikeStb) {
  encoders::GifSpec spec = disposals(-1);
  spec.frames[0] = rect(0, 0, 4, 4, 1, 1, 10);
  spec.frames[1] = spec.frames[2];
  spec.frames[1].palette = {9, 9, 9, 200, 100, 50, 30, 60, 90, 0, 0, 250};
  spec.frames[2] = rect(0, 0, 2, 3, 2, 0, 40);
  spec.frames[3] = rect(5, 1, 3, 3, 3, 0, 50);
  const encoders::Bytes file = encoders::gif(spec);
  int *delays = nullptr, w = 0, h = 0, frames = 0, channels = 0;
  stbi_uc *p = stbi_load_gif_from_memory(file.data(), int(file.size()), &delays, &w, &h, &frames, &channels, 4);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(frames, 4);
  GUI_GIF_ANIMATION *gif = GUI_OpenGifAnimationData(file.data(), file.size());
  for (int i = 0; i < frames; ++i) {
    uint32_t delay = 0;
    ASSERT_EQ(GUI_GifNextFrame(gif, &delay), 1);
    EXPECT_EQ(delay, uint32_t(delays[i]));
    Canvas canvas(8, 4);
    GUI_GifDrawFrame(gif, nullptr);
    for (int k = 0; k < w * h; ++k) {
      const uint16_t want = image_test::expected(p + (size_t(i) * w * h + k) * 4, kBackground);
      EXPECT_EQ(canvas.at(uint16_t(k % w), uint16_t(k / w)), want) << "frame " << i << " pixel " << k;
    }
  }
  GUI_CloseGifAnimation(gif);
  stbi_image_free(p);
  stbi_image_free(delays);
}

TEST(ImageAnimation, LoopCount) {
  const struct {
    int loops;
    int32_t reported;
    int frames;  // -1: still playing after 40
  } cases[] = {{-1, -1, 4}, {1, 1, 8}, {2, 2, 12}, {0, 0, -1}};
  for (const auto &c : cases) {
    const encoders::Bytes file = encoders::gif(disposals(c.loops));
    GUI_GIF_ANIMATION *gif = GUI_OpenGifAnimationData(file.data(), file.size());
    EXPECT_EQ(GUI_GifLoopCount(gif), c.reported);
    int n = 0;
    uint32_t delay = 0;
    while (n < 40 && GUI_GifNextFrame(gif, &delay) == 1) {
      // Each play starts again from a clear screen: frame 4 of every play looks the same.
      EXPECT_EQ(drawn(gif), kFrames[n % 4]) << "loops " << c.loops << ", frame " << n;
      ++n;
    }
    EXPECT_EQ(n, c.frames == -1 ? 40 : c.frames) << "loops " << c.loops;
    GUI_CloseGifAnimation(gif);
  }
}

TEST(ImageAnimation, ATruncatedFrameKeepsTheFrameBefore) {
  encoders::GifSpec spec = disposals(-1);
  spec.frames.resize(2);
  encoders::GifFrame noisy{0, 0, 8, 4, {}, {}, -1, 0, 0, false};
  for (int i = 0; i < 32; ++i) noisy.indices.push_back(uint8_t(i * 7 % 4));
  spec.frames.push_back(noisy);
  const encoders::Bytes whole = encoders::gif(spec);
  const encoders::Bytes cut(whole.begin(), whole.end() - 6);  // inside the third frame's data
  GUI_GIF_ANIMATION *gif = GUI_OpenGifAnimationData(cut.data(), cut.size());
  uint32_t delay = 0;
  ASSERT_EQ(GUI_GifNextFrame(gif, &delay), 1);
  ASSERT_EQ(GUI_GifNextFrame(gif, &delay), 1);
  const std::string err = image_test::errors_of([&] { EXPECT_EQ(GUI_GifNextFrame(gif, &delay), -1); });
  EXPECT_EQ(err, "GUI_GifNextFrame: (memory): file truncated\n");
  EXPECT_EQ(drawn(gif), kFrames[1]);
  GUI_CloseGifAnimation(gif);
}

// The decoder holds the screen, at most one saved screen and one frame's indices, however many
// frames and whatever their disposal.
TEST(ImageAnimation, MemoryStaysWithinTwoScreensAndOneFrame) {
  encoders::GifSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.palette = encoders::palette(4, 0);
  for (int i = 0; i < 30; ++i) spec.frames.push_back(rect(uint16_t(i), uint16_t(i), 30, 15, uint8_t(i % 4), i % 4, 1));
  const encoders::Bytes file = encoders::gif(spec);
  lcd_image::GifDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(file, error)) << error;
  const size_t screen = 64 * 48 * 4;
  uint32_t delay = 0;
  int frames = 0;
  while (decoder.next(delay, error) == 1) {
    ++frames;
    EXPECT_LE(decoder.pixel_bytes(), 2 * screen + 64 * 48 + 64) << "frame " << frames;
  }
  EXPECT_EQ(frames, 30);
}

}  // namespace
