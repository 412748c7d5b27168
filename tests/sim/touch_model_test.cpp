// The AXS5106L model on its own: silent in reset and while it boots, the report's layout, the
// registers it answers and what a reset clears.
#include "touch_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using lcd_sim::Axs5106lModel;
using lcd_sim::Report;

constexpr uint64_t kBootUs = 50000;

int point_at(Axs5106lModel& touch, uint8_t reg, uint64_t now, std::vector<uint8_t>* out) {
  const int wrote = touch.write(&reg, 1, now);
  if (wrote < 0) return wrote;
  return touch.read(out->data(), out->size(), now);
}

TEST(TouchModel, DoesNotAcknowledgeInResetNorUntilItHasBooted) {
  Axs5106lModel touch;
  std::vector<uint8_t> id(3);
  EXPECT_FALSE(touch.answering(0));
  EXPECT_EQ(point_at(touch, 0x08, 1000, &id), -1) << "held in reset from power-on";
  EXPECT_FALSE(touch.new_report(Axs5106lModel::encode({{1, 1}}), 1000)) << "cannot raise a report in reset";
  touch.set_reset_line(true, 1000);
  EXPECT_EQ(touch.read(id.data(), id.size(), 1000 + kBootUs - 1), -1) << "still booting";
  EXPECT_EQ(point_at(touch, 0x08, 1000 + kBootUs, &id), 3);
  EXPECT_EQ(id, (std::vector<uint8_t>{'1', '0', '6'}));
  touch.set_reset_line(false, 90000);
  EXPECT_EQ(touch.write(id.data(), 1, 200000), -1) << "back in reset";
}

TEST(TouchModel, ReportLayoutCarriesCountCoordinatesAndTheHighNibbleFlags) {
  const Report r = Axs5106lModel::encode({{0x123, 0x045}, {0x0AB, 0x1CD}, {9, 9}});
  const Report want = {0x00, 0x02,
                       // point 0: contact flag and x bits 11-8, x low, touch id 0 and y bits 11-8, y low, weight
                       0x81, 0x23, 0x00, 0x45, 0x10, 0x00,
                       // point 1, touch id 1; a third point is not reported
                       0x80, 0xAB, 0x11, 0xCD, 0x10, 0x00};
  EXPECT_EQ(r, want);
  EXPECT_EQ(Axs5106lModel::encode({}), Report{}) << "a lift: no points";
}

TEST(TouchModel, ReadsFollowThePointerAndAResetClearsIt) {
  Axs5106lModel touch;
  touch.set_reset_line(true, 0);
  const Report report = Axs5106lModel::encode({{100, 200}});
  ASSERT_TRUE(touch.new_report(report, kBootUs));
  std::vector<uint8_t> got(16, 0xEE);
  EXPECT_EQ(point_at(touch, 0x01, kBootUs, &got), 16);
  EXPECT_TRUE(std::equal(report.begin(), report.end(), got.begin()));
  EXPECT_EQ(got[14], 0) << "past the report reads as zero";
  EXPECT_EQ(got[15], 0);
  std::vector<uint8_t> other(4, 0xEE);
  EXPECT_EQ(point_at(touch, 0x42, kBootUs, &other), 4);
  EXPECT_EQ(other, std::vector<uint8_t>(4, 0)) << "a register it does not have";
  // A read without a pointer write reads the register last pointed at.
  std::vector<uint8_t> again(14);
  touch.write(std::array<uint8_t, 1>{0x01}.data(), 1, kBootUs);
  EXPECT_EQ(touch.read(again.data(), again.size(), kBootUs), 14);
  EXPECT_EQ(again[1], 1);

  touch.set_reset_line(false, kBootUs);
  touch.set_reset_line(true, kBootUs);
  EXPECT_EQ(touch.read(again.data(), again.size(), 2 * kBootUs), 14);
  EXPECT_EQ(again, std::vector<uint8_t>(14, 0)) << "the reset clears the pointer and the report";
}

}  // namespace
