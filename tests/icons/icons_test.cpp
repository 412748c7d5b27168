// The gesture icons: their layout, the button and symbol extents, and drawing them through the
// canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "canvas_fixture.h"
#include "GUI_Paint.h"

// Compiled in here rather than linked, so that sizeof sees each array's length.
#include "image.cpp"

namespace {

constexpr int kSide = 150;

uint16_t colour(const unsigned char* icon, int x, int y) {
  const size_t k = 2 * (size_t{kSide} * y + x);
  return static_cast<uint16_t>(icon[k] | icon[k + 1] << 8);
}

// White and the near-whites of the symbols, but not the blends of the symbols' smoothed edges.
bool near_white(uint16_t c) { return (c >> 11) >= 30 && ((c >> 5) & 0x3F) >= 60 && (c & 0x1F) >= 30; }

// Well inside the disc, where white can only be the symbol (the disc's own edge blends into the
// white corners).
bool inside_disc(int x, int y) { return std::hypot(x + 0.5 - 75, y + 0.5 - 75) < 66; }

struct Box {
  int left, top, right, bottom;  // inclusive
};

enum class Points { up, down, right, left, none };

struct IconCase {
  const char* name;
  const unsigned char* data;
  size_t size;
  Box box;        // where the symbol's white may lie
  bool exact;     // whether the white reaches every side of the box
  Points points;  // for an arrow, its direction
};

const IconCase kIcons[] = {
    {"up", gImage_up, sizeof gImage_up, {35, 32, 114, 116}, true, Points::up},
    {"down", gImage_down, sizeof gImage_down, {35, 32, 114, 116}, true, Points::down},
    {"right", gImage_right, sizeof gImage_right, {32, 35, 116, 114}, true, Points::right},
    {"left", gImage_left, sizeof gImage_left, {32, 35, 116, 114}, true, Points::left},
    {"long_press", gImage_long_press, sizeof gImage_long_press, {40, 32, 110, 120}, false, Points::none},
    {"double_click", gImage_double_click, sizeof gImage_double_click, {40, 32, 110, 120}, false, Points::none},
};

void PrintTo(const IconCase& icon, std::ostream* out) { *out << icon.name; }

class Icons : public testing::TestWithParam<IconCase> {};

TEST_P(Icons, HoldExactlyOnePictureWithWhiteCorners) {
  const IconCase& icon = GetParam();
  EXPECT_EQ(icon.size, 45000u);
  EXPECT_EQ(icon.data[0], 0xFF);
  EXPECT_EQ(icon.data[1], 0xFF);
  EXPECT_EQ(icon.data[44998], 0xFF);
  EXPECT_EQ(icon.data[44999], 0xFF);
}

TEST_P(Icons, ButtonIsABlueDiscFromFourTo145) {
  const unsigned char* icon = GetParam().data;
  for (auto [x, y] : {std::pair{0, 0}, {149, 0}, {0, 149}, {149, 149}, {3, 75}, {146, 75}, {75, 3}, {75, 146}}) {
    EXPECT_EQ(colour(icon, x, y), 0xFFFF) << "(" << x << ", " << y << ") lies outside the disc";
  }
  for (auto [x, y] : {std::pair{4, 75}, {145, 75}, {75, 4}, {75, 145}}) {
    EXPECT_FALSE(near_white(colour(icon, x, y))) << "(" << x << ", " << y << ") lies on the disc";
  }
  // Blue throughout, lighter at the top than at the bottom.
  const auto brightness = [](uint16_t c) { return (c >> 11) * 2 + ((c >> 5) & 0x3F) + (c & 0x1F) * 2; };
  const uint16_t top = colour(icon, 75, 12), bottom = colour(icon, 75, 137);
  for (const uint16_t c : {top, bottom}) {
    EXPECT_GT(c & 0x1F, c >> 11) << std::hex << c;
    EXPECT_GT((c & 0x1F) * 2, (c >> 5) & 0x3F) << std::hex << c;
  }
  EXPECT_GT(brightness(top), brightness(bottom) + 20) << std::hex << top << " " << bottom;
}

TEST_P(Icons, SymbolStaysInItsBox) {
  const IconCase& icon = GetParam();
  Box seen{kSide, kSide, -1, -1};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (!inside_disc(x, y) || !near_white(colour(icon.data, x, y))) continue;
      seen = {std::min(seen.left, x), std::min(seen.top, y), std::max(seen.right, x), std::max(seen.bottom, y)};
    }
  }
  const Box& box = icon.box;
  if (icon.exact) {
    EXPECT_EQ(seen.left, box.left);
    EXPECT_EQ(seen.top, box.top);
    EXPECT_EQ(seen.right, box.right);
    EXPECT_EQ(seen.bottom, box.bottom);
  } else {
    EXPECT_GE(seen.left, box.left);
    EXPECT_GE(seen.top, box.top);
    EXPECT_LE(seen.right, box.right);
    EXPECT_LE(seen.bottom, box.bottom);
    // Most of the box is used: a symbol that went missing or shrank shows here.
    EXPECT_GT(seen.right - seen.left, 50);
    EXPECT_GT(seen.bottom - seen.top, 75);
  }
  // Eight pixels from its tip an arrow is narrower than eight pixels from its tail.
  const auto white_across = [&](int along) {
    int count = 0;
    for (int across = 0; across < kSide; ++across) {
      const bool vertical = icon.points == Points::up || icon.points == Points::down;
      count += near_white(vertical ? colour(icon.data, across, along) : colour(icon.data, along, across));
    }
    return count;
  };
  const bool tip_first = icon.points == Points::up || icon.points == Points::left;
  if (icon.points != Points::none) {
    EXPECT_LT(white_across(tip_first ? 40 : 108), white_across(tip_first ? 108 : 40));
  }
}

TEST_P(Icons, EdgesAreSmoothed) {
  const unsigned char* icon = GetParam().data;
  std::set<uint16_t> colours;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) colours.insert(colour(icon, x, y));
  }
  // Hard edges on the gradient would give a few dozen colours; noise would give thousands.
  EXPECT_GT(colours.size(), 250u);
  EXPECT_LT(colours.size(), 2000u);
}

// Stored cells hold the colour with its bytes exchanged.
uint16_t cell_of(uint16_t c) { return static_cast<uint16_t>(c << 8 | c >> 8); }

TEST_P(Icons, DrawnOnThePanelCanvasFitsAndIsClippedAtTheRightEdge) {
  const unsigned char* icon = GetParam().data;
  for (const uint16_t left : {0, 100}) {
    canvas_test::Canvas canvas(172, 320);
    Paint_DrawImage(icon, left, 0, kSide, kSide);
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 172; ++x) {
        const bool covered = x >= left && x < left + kSide && y < kSide;
        const uint16_t want = covered ? cell_of(colour(icon, x - left, y)) : canvas_test::kBackgroundCell;
        ASSERT_EQ(canvas.cell(x, y), want) << "at (" << x << ", " << y << ") drawn from column " << left;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, Icons, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// Runs of white met on the way from the symbol box's top-left corner to the finger tip.
int white_runs_towards_the_tip(const unsigned char* icon) {
  int runs = 0;
  bool in_run = false;
  for (int t = 0; t <= 24; ++t) {
    const bool white = near_white(colour(icon, 40 + t, 32 + t));
    runs += white && !in_run;
    in_run = white;
  }
  return runs;
}

TEST(HandIcons, DoubleClickHasOneRingMoreThanLongPress) {
  EXPECT_EQ(white_runs_towards_the_tip(gImage_double_click), white_runs_towards_the_tip(gImage_long_press) + 1);
  EXPECT_GE(white_runs_towards_the_tip(gImage_long_press), 1);
}

}  // namespace
