// The finger tracker: report sequences and the identity each slot holds after each report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "touch_track.h"

namespace {

struct Case {
  std::string name;
  std::vector<std::vector<touch_coords_t>> reports;
  // After each report, the identity in each slot (-1: no finger there).
  std::vector<std::vector<int>> ids;
};

std::vector<int> identities(const touch_tracker_t &t) {
  std::vector<int> out;
  for (const touch_finger_t &f : t.fingers) out.push_back(f.active ? f.id : -1);
  return out;
}

class TouchTrack : public testing::TestWithParam<Case> {};

TEST_P(TouchTrack, KeepsEachFingerInItsSlot) {
  touch_tracker_t tracker;
  touch_track_init(&tracker, 3);
  const Case &c = GetParam();
  for (size_t i = 0; i < c.reports.size(); ++i) {
    touch_track_report(&tracker, c.reports[i].data(), c.reports[i].size());
    EXPECT_EQ(identities(tracker), c.ids[i]) << "after report " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, TouchTrack,
    testing::Values(
        // The controller lists the finger still down first once the first has lifted.
        Case{"FirstLiftedFirst",
             {{{10, 10}, {100, 200}}, {{12, 11}, {101, 203}}, {{102, 205}}, {{104, 207}}, {}},
             {{0, 1}, {0, 1}, {-1, 1}, {-1, 1}, {-1, -1}}},
        Case{"SecondLiftedFirst", {{{10, 10}, {100, 200}}, {{12, 12}}, {}}, {{0, 1}, {0, -1}, {-1, -1}}},
        // Listed the other way round in the next report: the nearness decides, not the order.
        Case{"OrderSwapped", {{{10, 10}, {100, 200}}, {{99, 199}, {11, 11}}}, {{0, 1}, {0, 1}}},
        // A new touch takes the free slot and a new identity; identities wrap after the largest.
        Case{"NewTouchInTheFreeSlot",
             {{{10, 10}, {100, 200}}, {{101, 201}}, {{50, 50}, {102, 202}}, {{51, 51}}, {{52, 52}, {9, 300}}},
             {{0, 1}, {-1, 1}, {2, 1}, {2, -1}, {2, 3}}},
        Case{"IdentitiesWrap", {{{1, 1}}, {}, {{1, 1}}, {}, {{1, 1}}, {}, {{1, 1}}, {}, {{1, 1}}},
             {{0, -1}, {-1, -1}, {1, -1}, {-1, -1}, {2, -1}, {-1, -1}, {3, -1}, {-1, -1}, {0, -1}}},
        // Points beyond the slots are left out.
        Case{"ThreePoints", {{{1, 1}, {2, 2}, {3, 3}}}, {{0, 1}}}),
    [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

TEST(TouchTrack, TheOldestTouchStaysOldestWhenTheOtherLifts) {
  touch_tracker_t tracker;
  touch_track_init(&tracker, 100);
  EXPECT_EQ(touch_track_oldest(&tracker), -1);
  const touch_coords_t one[] = {{10, 10}};
  const touch_coords_t two[] = {{100, 100}, {10, 10}};
  touch_track_report(&tracker, one, 1);
  touch_track_report(&tracker, two, 2);
  EXPECT_EQ(touch_track_oldest(&tracker), 0);
  const touch_coords_t second_only[] = {{100, 101}};
  touch_track_report(&tracker, second_only, 1);
  EXPECT_EQ(touch_track_oldest(&tracker), 1);
}

}  // namespace
