// jd9853_flush_changed against the simulated module: exactly what goes on the wire for small
// changes, its cost bound on change patterns made to defeat it, and random edit sequences at every
// rotation and mirroring, rebuilt from the wire by an independent decoder.
#include "GUI_Paint.h"
#include "fonts.h"
#include "stdout_capture.h"
#include "timing.h"
#include "update_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using updates_test::kPixels;
using updates_test::shown;
using updates_test::UpdateTest;

// White is the same with its two bytes swapped, so it can go to Paint_Clear, which stores the
// value as given, without swap_uint16.
constexpr uint16_t kWhite = 0xFFFF;

// What one stretch of bus events amounts to: counts taken from the events themselves, and the time
// they would cost on two Pi models. Tests compare it with the byte count the driver returns.
struct Traffic {
  size_t spi_bytes = 0, spi_transfers = 0, pixel_bytes = 0, largest_transfer = 0;
  double pi4_us = 0, pi3_us = 0;
};

// Walks the events once, in order. SPI transfers and pin writes both add to the modelled time, so
// splitting a picture into many small windows shows up as cost even when few pixel bytes go.
Traffic traffic_of(const std::vector<lcd_sim::Event>& events) {
  Traffic t;
  lcd_sim::BusTime time;
  time.spi_setup(40e6);
  bool memory_write = false;
  for (const lcd_sim::Event& e : events) {
    if (e.kind == lcd_sim::EventKind::Spi) {
      ++t.spi_transfers;
      t.spi_bytes += e.bytes.size();
      time.spi_transfer(e.bytes.size());
      // A transfer with dc low is a command, and its last byte decides what the following data is.
      // The flag holds until the next command, so a pixel run split over several transfers is
      // counted in full, while window coordinates count in spi_bytes only.
      if (!e.dc) memory_write = e.bytes.back() == 0x2C;
      if (e.dc && memory_write) t.pixel_bytes += e.bytes.size();
      t.largest_transfer = std::max(t.largest_transfer, e.bytes.size());
    } else if (e.kind == lcd_sim::EventKind::DigitalWrite) {
      time.gpio_write();
    }
  }
  t.pi4_us = time.total_us(lcd_sim::PiModel::Pi4);
  t.pi3_us = time.total_us(lcd_sim::PiModel::Pi3);
  return t;
}

// Serves both TEST_P, run once per transfer limit, and TEST_F, which has no parameter. GetParam()
// must not be called in the latter, so code shared by both asks bufsiz() instead.
class FlushChangedTest : public UpdateTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    lcd_sim::set_spidev_bufsiz(bufsiz());
    // Paint draws straight into canvas_, so a test may mix Paint calls with fill() and direct
    // writes to the cells.
    Paint_NewImage(canvas_.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kWhite, 16);
    Paint_Clear(kWhite);
  }
  // Stores the driver's own count in `returned` and gives back what the bus saw. Events left over
  // from an earlier driver call would be counted too, so tests call take_events() after such
  // calls.
  Traffic flush_changed(uint32_t* returned) {
    *returned = jd9853_flush_changed(canvas_.data());
    return traffic_of(take_events());
  }
  // The inclusive rectangle of the canvas in one colour, cell by cell.
  void fill(int x0, int y0, int x1, int y1, uint16_t colour) {
    // Cells are addressed by panel row and column, unrotated and without clipping, so the corners
    // must lie on the panel.
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) canvas_[static_cast<size_t>(y) * JD9853_WIDTH + x] = swap_uint16(colour);
    }
  }
  // spidev's limit in this run: the parameter, or the kernel's default for the tests without one.
  static int bufsiz() { return ::testing::UnitTest::GetInstance()->current_test_info()->value_param() ? GetParam() : 4096; }
  // One cell per panel pixel, row after row, each colour with its bytes swapped; shown() gives the
  // colours to compare with the panel.
  std::vector<uint16_t> canvas_ = std::vector<uint16_t>(kPixels);
};

TEST_F(FlushChangedTest, SendsTheWholeFrameUntilThePictureIsKnownThenOnlyTheChange) {
  uint32_t sent = 0;
  // Two bytes a pixel: the whole frame goes because nothing is known of the panel's picture yet.
  EXPECT_EQ(flush_changed(&sent).pixel_bytes, 2 * kPixels) << "after jd9853_init";
  EXPECT_EQ(sent, 2 * kPixels);

  const Traffic nothing = flush_changed(&sent);
  EXPECT_EQ(sent, 0u);
  EXPECT_EQ(nothing.spi_transfers, 0u);
  // Traffic has no count of pin writes, so a second idle call is checked on the raw events.
  lcd_sim::clear_events();
  jd9853_flush_changed(canvas_.data());
  for (const lcd_sim::Event& e : lcd_sim::events()) EXPECT_FALSE(lcd_sim::is_bus_traffic(e)) << "no pin write either";

  Paint_DrawRectangle(60, 100, 64, 104, 0xF800, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  const Traffic dot = flush_changed(&sent);
  // Both corners belong to the rectangle: 5 x 5 pixels of 2 bytes make 50.
  EXPECT_EQ(sent, 50u);
  // The 11 bytes over the pixels are three command bytes and four coordinate bytes each for
  // columns and rows. Each command, each coordinate block and the pixels go as a transfer of their
  // own, which makes six.
  EXPECT_EQ(dot.spi_bytes, 61u);
  EXPECT_EQ(dot.spi_transfers, 6u);
  expect_wire_shows(shown(canvas_), "5 x 5 dot");

  // The same columns again: the controller holds them, so only the rows and the memory write go.
  Paint_DrawRectangle(60, 200, 64, 204, 0x001F, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  const Traffic below = flush_changed(&sent);
  // Without the column command and its four bytes, 61 falls to 56 and six transfers to four.
  EXPECT_EQ(below.spi_bytes, 56u);
  EXPECT_EQ(below.spi_transfers, 4u);

  // Moving the window directly is enough to make the driver give up what it knows, even though no
  // pixel is written here.
  jd9853_set_windows(0, 0, 0, 0);
  take_events();
  EXPECT_EQ(flush_changed(&sent).pixel_bytes, 2 * kPixels) << "the caller wrote past the driver";
  jd9853_init();
  take_events();
  EXPECT_EQ(flush_changed(&sent).pixel_bytes, 2 * kPixels) << "after a second jd9853_init";
  expect_wire_shows(shown(canvas_), "whole frame");
}

TEST_F(FlushChangedTest, FollowsTheOtherDrawingCalls) {
  uint32_t sent = 0;
  jd9853_clear(0x07E0);
  take_events();
  Paint_Clear(swap_uint16(0x07E0));  // the clear stores the value as it is given
  EXPECT_EQ(flush_changed(&sent).spi_transfers, 0u) << "a clear tells the whole picture";
  // The pattern of this test: draw through the driver, drop that traffic, make the same change in
  // the canvas. Silence from the next flush then proves that the driver recorded exactly those
  // pixels; one row or column too many or too few would be sent as a change.
  jd9853_draw_rectangle(3, 4, 7, 8, 0xF800);
  take_events();
  fill(3, 4, 7, 8, 0xF800);
  EXPECT_EQ(flush_changed(&sent).spi_transfers, 0u);
  // jd9853_flush takes cells in the canvas's byte order, unlike the clear and rectangle calls,
  // which take the plain colour.
  std::vector<uint16_t> block(20 * 2, swap_uint16(0x1234));
  jd9853_flush(100, 300, 119, 301, block.data());
  take_events();
  fill(100, 300, 119, 301, 0x1234);
  EXPECT_EQ(flush_changed(&sent).spi_transfers, 0u);
  // Partly off the panel but inside the controller's memory: what lands on the panel is known.
  jd9853_draw_rectangle(170, 10, 180, 10, 0x001F);
  take_events();
  // Only columns 170 and 171 have cells in the canvas; the rest of the rectangle, up to 180, lies
  // off the panel.
  fill(170, 10, 171, 10, 0x001F);
  EXPECT_EQ(flush_changed(&sent).spi_transfers, 0u);
  // Wrapped left of column 0: the driver does not follow, so the next call sends everything.
  jd9853_draw_rectangle(65535, 0, 3, 4, 0x07E0);
  take_events();
  EXPECT_EQ(flush_changed(&sent).pixel_bytes, 2 * kPixels);
  expect_wire_shows(shown(canvas_), "after the wrapped rectangle");
}

// The bound is on modelled time against one whole jd9853_flush, with one percent to spare, for
// both Pi models. Each pattern is applied on top of the picture the previous one left.
TEST_P(FlushChangedTest, NeverCostsMoreThanAWholeFlushOnAdversarialChanges) {
  struct Pattern {
    const char* name;
    std::function<bool(int x, int y)> changed;
  };
  std::mt19937 random(7);
  std::vector<int> column_of_row(JD9853_HEIGHT);
  // Drawn once up front, so that the predicate gives the same column each time it is asked about a
  // row.
  for (int& c : column_of_row) c = static_cast<int>(random() % JD9853_WIDTH);
  const Pattern patterns[] = {
      {"checkerboard", [](int x, int y) { return (x + y) % 2 == 0; }},
      {"every other row", [](int, int y) { return y % 2 == 0; }},
      {"every other column", [](int x, int) { return x % 2 == 0; }},
      {"one pixel per row, diagonal", [](int x, int y) { return x == y % JD9853_WIDTH; }},
      {"one pixel per row, random", [&](int x, int y) { return x == column_of_row[static_cast<size_t>(y)]; }},
      {"both ends of every row", [](int x, int) { return x == 0 || x == JD9853_WIDTH - 1; }},
      {"every third row, both ends", [](int x, int y) { return y % 3 == 0 && (x == 0 || x == JD9853_WIDTH - 1); }},
      {"a sparse grid", [](int x, int y) { return x % 9 == 0 && y % 5 == 0; }},
      {"every pixel", [](int, int) { return true; }},
  };
  uint32_t sent = 0;
  // Makes the picture known to the driver; otherwise the first pattern would be sent as a whole
  // frame whatever it changed.
  flush_changed(&sent);
  jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, canvas_.data());
  const Traffic whole = traffic_of(take_events());
  for (const Pattern& p : patterns) {
    for (int y = 0; y < JD9853_HEIGHT; ++y) {
      for (int x = 0; x < JD9853_WIDTH; ++x) {
        // XOR with a nonzero value changes the cell whatever it held, and here it flips a bit in
        // each of its two bytes. Assigning a fixed colour could leave a cell as it was after an
        // earlier pattern.
        if (p.changed(x, y)) canvas_[static_cast<size_t>(y) * JD9853_WIDTH + x] ^= 0x0102;
      }
    }
    const Traffic t = flush_changed(&sent);
    EXPECT_LE(t.pi4_us, 1.01 * whole.pi4_us) << p.name;
    EXPECT_LE(t.pi3_us, 1.01 * whole.pi3_us) << p.name;
    EXPECT_EQ(sent, t.pixel_bytes) << p.name;
    expect_wire_shows(shown(canvas_), p.name);
  }
}

// A random edit of the canvas in logical coordinates: shapes, text, points, a clear.
void random_edit(std::mt19937& random) {
  // Gives 0 to n - 1; n must not be 0.
  const auto pick = [&](uint32_t n) { return static_cast<uint16_t>(random() % n); };
  // The logical size, read on each call because it depends on the rotation in force.
  const uint16_t w = Paint.Width, h = Paint.Height;
  const auto colour = static_cast<uint16_t>(random());
  const uint16_t x = pick(w), y = pick(h);
  switch (pick(8)) {
    case 0: Paint_SetPixel(x, y, colour); break;
    case 1: Paint_DrawPoint(x, y, colour, static_cast<DOT_PIXEL>(1 + pick(4)), DOT_FILL_AROUND); break;
    case 2: Paint_DrawLine(x, y, pick(w), pick(h), colour, DOT_PIXEL_1X1, LINE_STYLE_SOLID); break;
    case 3:
      // The far corner is at most 39 further and is held to the last column and row, so it never
      // lies before the near one.
      Paint_DrawRectangle(x, y, static_cast<uint16_t>(std::min<int>(w - 1, x + pick(40))),
                          static_cast<uint16_t>(std::min<int>(h - 1, y + pick(40))), colour, DOT_PIXEL_1X1,
                          pick(2) ? DRAW_FILL_FULL : DRAW_FILL_EMPTY);
      break;
    // The text starts at column w - 21 and row h - 25 at the latest.
    case 4: Paint_DrawString_EN(static_cast<uint16_t>(x % (w - 20)), static_cast<uint16_t>(y % (h - 24)), "Ab1", &Font12, kWhite, colour); break;
    case 5: Paint_DrawCircle(x, y, static_cast<uint16_t>(1 + pick(20)), colour, DOT_PIXEL_1X1, DRAW_FILL_EMPTY); break;
    case 6:
      for (int i = 0; i < 30; ++i) Paint_SetPixel(pick(w), pick(h), colour);
      break;
    default:
      // One edit in 48 on average (1/8 times 1/6) clears the canvas, so that drawings mostly pile
      // up.
      if (pick(6) == 0) Paint_Clear(colour);
      break;
  }
}

// Mixes flush_changed with the driver's other calls, so that it must work from the record each of
// them leaves. The driver is not initialised again between views, and `expected` carries over as
// well.
TEST_P(FlushChangedTest, RandomEditSequencesAtEveryRotationAndMirroringReachThePanel) {
  constexpr int kStepsPerView = 140;
  std::mt19937 random(20261221);
  const auto pick = [&](uint32_t n) { return static_cast<uint16_t>(random() % n); };
  // Plain colours by panel position, not swapped as in the canvas, and independent of the view's
  // rotation and mirroring.
  std::vector<uint16_t> expected(kPixels, 0);
  std::vector<uint16_t> block(kPixels);
  bool known = false;  // whether `expected` holds the whole panel yet
  size_t largest = 0;
  // Shapes partly off the canvas say so; what they print is no matter here.
  test_support::printed([&] {
    for (uint16_t rotate : {0, 90, 180, 270}) {
      for (uint8_t mirror : {MIRROR_NONE, MIRROR_HORIZONTAL, MIRROR_VERTICAL, MIRROR_ORIGIN}) {
        Paint_NewImage(canvas_.data(), JD9853_WIDTH, JD9853_HEIGHT, rotate, kWhite, 16);
        Paint_SetMirroring(mirror);
        const std::string view = "rotation " + std::to_string(rotate) + ", mirroring " + std::to_string(mirror);
        for (int step = 0; step < kStepsPerView; ++step) {
          for (int edits = 1 + pick(3); edits > 0; --edits) random_edit(random);
          const std::string when = view + ", step " + std::to_string(step);
          // Half of the steps, values 5 to 9, take the default and flush the changes.
          switch (pick(10)) {
            case 0: {
              const auto colour = static_cast<uint16_t>(random());
              // The canvas is left alone here, so panel and canvas now differ and a later
              // flush_changed has to bring the canvas's picture back.
              jd9853_clear(colour);
              std::fill(expected.begin(), expected.end(), colour);
              known = true;
              break;
            }
            case 1: {
              const uint16_t x0 = pick(JD9853_WIDTH), y0 = pick(JD9853_HEIGHT);
              const auto x1 = static_cast<uint16_t>(std::min(JD9853_WIDTH - 1, x0 + pick(12)));
              const auto y1 = static_cast<uint16_t>(std::min(JD9853_HEIGHT - 1, y0 + pick(12)));
              const auto colour = static_cast<uint16_t>(random());
              jd9853_draw_rectangle(x0, y0, x1, y1, colour);
              for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) expected[static_cast<size_t>(y) * JD9853_WIDTH + x] = colour;
              }
              break;
            }
            case 2: {
              // A window of the canvas, copied out as jd9853_flush takes it.
              const uint16_t x0 = pick(JD9853_WIDTH), y0 = pick(JD9853_HEIGHT);
              // Picks from the columns that remain, so x1 stays on the panel: with x0 in the last
              // column the only pick is 0.
              const auto x1 = static_cast<uint16_t>(x0 + pick(JD9853_WIDTH - x0));
              const auto y1 = static_cast<uint16_t>(y0 + pick(JD9853_HEIGHT - y0));
              size_t n = 0;
              for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                  block[n++] = canvas_[static_cast<size_t>(y) * JD9853_WIDTH + x];
                  expected[static_cast<size_t>(y) * JD9853_WIDTH + x] = swap_uint16(canvas_[static_cast<size_t>(y) * JD9853_WIDTH + x]);
                }
              }
              jd9853_flush(x0, y0, x1, y1, block.data());
              break;
            }
            case 3:
            case 4:
              jd9853_present(canvas_.data());
              // The picture is compared right after this switch, so the present has to be finished
              // first.
              jd9853_present_wait();
              expected = shown(canvas_);
              known = true;
              break;
            default: {
              const uint32_t sent = jd9853_flush_changed(canvas_.data());
              const Traffic t = traffic_of(lcd_sim::events());
              ASSERT_EQ(sent, t.pixel_bytes) << when;
              largest = std::max(largest, t.largest_transfer);
              expected = shown(canvas_);
              known = true;
              break;
            }
          }
          if (known) {
            // A fatal failure inside the helper would only leave the helper. This stops the run at
            // the first step that goes wrong, with the view and step in the message.
            ASSERT_NO_FATAL_FAILURE(expect_wire_shows(expected, when));
          }
        }
        ASSERT_NO_FATAL_FAILURE(expect_panel_shows(expected, view));
      }
    }
  });
  // When the limit is above the size of a frame, a whole frame in one transfer is the largest
  // there can be.
  EXPECT_EQ(largest, std::min<size_t>(bufsiz(), 2 * kPixels)) << "pixels go in the largest transfers spidev takes";
}

INSTANTIATE_TEST_SUITE_P(Bufsiz, FlushChangedTest, testing::Values(4096, 131072));

TEST_F(FlushChangedTest, RefusedTransfersMidRunLoseRepeatAndReorderNothing) {
  uint32_t sent = 0;
  // Frames go whole while the kernel takes them; then its limit drops under the driver's feet.
  lcd_sim::set_spidev_bufsiz(131072);
  flush_changed(&sent);
  for (int limit : {5000, 4096, 1000, 131072}) {
    lcd_sim::set_spidev_bufsiz(limit);
    // The multiplier is odd, so any 65536 cells in a row all differ, and a lost, repeated or
    // reordered piece shows as a wrong picture. The limit added in changes every cell from one
    // round to the next, so each round owes the whole frame.
    for (size_t i = 0; i < kPixels; ++i) canvas_[i] = static_cast<uint16_t>(i * 40503u + static_cast<unsigned>(limit));
    const Traffic t = flush_changed(&sent);
    EXPECT_EQ(sent, 2 * kPixels) << "limit " << limit;
    EXPECT_LE(t.largest_transfer, static_cast<size_t>(limit));
    expect_wire_shows(shown(canvas_), "limit " + std::to_string(limit));
  }
  expect_panel_shows(shown(canvas_), "after the limits changed");
}

TEST_F(FlushChangedTest, ATransferRefusedWhateverItsSizeSendsNothingAndIsSentAgainLater) {
  uint32_t sent = 0;
  flush_changed(&sent);
  take_events();
  lcd_sim::set_spidev_bufsiz(0);  // every transfer refused
  fill(10, 10, 29, 29, 0xF800);
  flush_changed(&sent);
  EXPECT_EQ(sent, 0u) << "no pixel byte went";
  lcd_sim::set_spidev_bufsiz(4096);
  // The canvas has not changed since the refused call, so anything sent now comes from the driver
  // not having recorded the refused pixels as shown.
  flush_changed(&sent);
  EXPECT_EQ(sent, 20u * 20u * 2u) << "the change is still owed to the panel, and only it";
  expect_wire_shows(shown(canvas_), "after the refusals");
}

}  // namespace
