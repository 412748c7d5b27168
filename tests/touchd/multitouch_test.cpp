// The touchscreen's event stream for scripted touch reports: protocol type B at every rotation,
// lost releases, repeated reports (interrupt storms), calibration and tracking id wrap-around.
#include "event_text.h"
#include "multitouch.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <vector>

namespace {

using touchd::MultitouchEncoder;
using touchd::RawPoint;
using touchd::TouchTransform;
using Frames = std::vector<std::string>;

struct Recorder : touchd::EventSink {
  void emit(const touchd::InputEvent &event) override {
    events.push_back(event);
    all.push_back(event);
  }
  Frames take() {
    Frames out = touchd::report_lines(events);
    events.clear();
    return out;
  }
  std::vector<touchd::InputEvent> events;  // since the last take()
  std::vector<touchd::InputEvent> all;
};

constexpr uint32_t kLiftTimeout = 100;

struct Script {
  Recorder sink;
  MultitouchEncoder encoder;
  uint32_t now = 0;
  explicit Script(uint16_t rotation, touchd::Calibration calibration = touchd::kIdentity)
      : encoder(TouchTransform(rotation, calibration), kLiftTimeout) {}
  Frames report(std::vector<RawPoint> points) {
    now += 10;
    encoder.report(points.data(), points.size(), now, sink);
    return sink.take();
  }
};

// One finger: down, a move along the controller's x, one along its y, the same report again, up.
// The controller's x runs against the panel's columns; the rotations turn the panel clockwise.
struct OneFinger {
  uint16_t rotation;
  Frames expected;
};

TEST(TouchdStream, OneFingerAtEveryRotation) {
  const OneFinger cases[] = {
      {0,
       {"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 161 ABS_MT_POSITION_Y 20 BTN_TOUCH 1 BTN_TOOL_FINGER 1 "
        "ABS_X 161 ABS_Y 20 SYN_REPORT 0",
        "ABS_MT_POSITION_X 160 ABS_X 160 SYN_REPORT 0", "ABS_MT_POSITION_Y 25 ABS_Y 25 SYN_REPORT 0",
        "ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 BTN_TOOL_FINGER 0 SYN_REPORT 0"}},
      {90,
       {"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 20 ABS_MT_POSITION_Y 10 BTN_TOUCH 1 BTN_TOOL_FINGER 1 "
        "ABS_X 20 ABS_Y 10 SYN_REPORT 0",
        "ABS_MT_POSITION_Y 11 ABS_Y 11 SYN_REPORT 0", "ABS_MT_POSITION_X 25 ABS_X 25 SYN_REPORT 0",
        "ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 BTN_TOOL_FINGER 0 SYN_REPORT 0"}},
      {180,
       {"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 10 ABS_MT_POSITION_Y 299 BTN_TOUCH 1 BTN_TOOL_FINGER 1 "
        "ABS_X 10 ABS_Y 299 SYN_REPORT 0",
        "ABS_MT_POSITION_X 11 ABS_X 11 SYN_REPORT 0", "ABS_MT_POSITION_Y 294 ABS_Y 294 SYN_REPORT 0",
        "ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 BTN_TOOL_FINGER 0 SYN_REPORT 0"}},
      {270,
       {"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 299 ABS_MT_POSITION_Y 161 BTN_TOUCH 1 BTN_TOOL_FINGER 1 "
        "ABS_X 299 ABS_Y 161 SYN_REPORT 0",
        "ABS_MT_POSITION_Y 160 ABS_Y 160 SYN_REPORT 0", "ABS_MT_POSITION_X 294 ABS_X 294 SYN_REPORT 0",
        "ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 BTN_TOOL_FINGER 0 SYN_REPORT 0"}},
  };
  for (const OneFinger &c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation));
    Script s(c.rotation);
    Frames got = s.report({{10, 20}});
    for (const auto &points : {std::vector<RawPoint>{{11, 20}}, {{11, 25}}, {{11, 25}}, {}}) {
      const Frames next = s.report(points);
      got.insert(got.end(), next.begin(), next.end());
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(TouchdStream, AxisRangesFollowTheRotation) {
  for (const uint16_t rotation : {0, 90, 180, 270}) {
    const TouchTransform t(rotation, touchd::kIdentity);
    const bool upright = rotation % 180 == 0;
    EXPECT_EQ(t.width(), upright ? 172 : 320) << rotation;
    EXPECT_EQ(t.height(), upright ? 320 : 172) << rotation;
    // The controller's corners land on the screen's corners, and beyond its edge it stays on them.
    for (const auto &[tx, ty] : {std::pair<int, int>{0, 0}, {171, 319}, {4095, 4095}}) {
      const touchd::Point p = t.map(static_cast<uint16_t>(tx), static_cast<uint16_t>(ty));
      EXPECT_TRUE(p.x == 0 || p.x == t.width() - 1) << rotation << ": x " << p.x;
      EXPECT_TRUE(p.y == 0 || p.y == t.height() - 1) << rotation << ": y " << p.y;
    }
  }
}

TEST(TouchdStream, TwoFingersKeepTheirSlotsWhenTheFirstLifts) {
  Script s(90);
  // A at controller (20, 30), B at (150, 300); rotation 90 shows controller (x, y) at (y, x).
  EXPECT_EQ(s.report({{20, 30}}), Frames{"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 30 ABS_MT_POSITION_Y 20 "
                                         "BTN_TOUCH 1 BTN_TOOL_FINGER 1 ABS_X 30 ABS_Y 20 SYN_REPORT 0"});
  EXPECT_EQ(s.report({{20, 30}, {150, 300}}),
            Frames{"ABS_MT_SLOT 1 ABS_MT_TRACKING_ID 1 ABS_MT_POSITION_X 300 ABS_MT_POSITION_Y 150 "
                   "BTN_TOOL_FINGER 0 BTN_TOOL_DOUBLETAP 1 SYN_REPORT 0"});
  // Both move; the controller lists them the other way round this time.
  EXPECT_EQ(s.report({{150, 302}, {21, 30}}),
            Frames{"ABS_MT_SLOT 0 ABS_MT_POSITION_Y 21 ABS_MT_SLOT 1 ABS_MT_POSITION_X 302 ABS_Y 21 SYN_REPORT 0"});
  // A lifts: B is now the controller's first point, and keeps slot 1 and its tracking id; the
  // pointer follows the oldest finger left.
  EXPECT_EQ(s.report({{150, 302}}),
            Frames{"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID -1 BTN_TOOL_FINGER 1 BTN_TOOL_DOUBLETAP 0 ABS_X 302 ABS_Y 150 "
                   "SYN_REPORT 0"});
  // A new finger takes the free slot and a new tracking id.
  EXPECT_EQ(s.report({{150, 302}, {40, 40}}),
            Frames{"ABS_MT_TRACKING_ID 2 ABS_MT_POSITION_X 40 ABS_MT_POSITION_Y 40 BTN_TOOL_FINGER 0 "
                   "BTN_TOOL_DOUBLETAP 1 SYN_REPORT 0"});
  EXPECT_EQ(s.report({}), Frames{"ABS_MT_TRACKING_ID -1 ABS_MT_SLOT 1 ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 "
                                 "BTN_TOOL_DOUBLETAP 0 SYN_REPORT 0"});
  // No mouse button, ever.
  ASSERT_FALSE(s.sink.all.empty());
  for (const touchd::InputEvent &e : s.sink.all) {
    EXPECT_FALSE(e.type == EV_KEY && e.code >= BTN_MOUSE && e.code < BTN_JOYSTICK);
  }
}

TEST(TouchdStream, ALostReleaseLiftsAfterTheTimeoutAndRepeatsAddNothing) {
  Script s(0);
  ASSERT_EQ(s.report({{10, 20}, {100, 200}}).size(), 1u);
  EXPECT_EQ(s.encoder.timeout_ms(s.now), static_cast<int>(kLiftTimeout));
  // An interrupt storm: the same report read again and again.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s.report({{10, 20}, {100, 200}}), Frames{});
  EXPECT_FALSE(s.encoder.expire(s.now + kLiftTimeout - 1, s.sink));
  EXPECT_EQ(s.encoder.timeout_ms(s.now + kLiftTimeout - 1), 1);
  EXPECT_TRUE(s.encoder.expire(s.now + kLiftTimeout, s.sink));
  EXPECT_EQ(s.sink.take(), Frames{"ABS_MT_SLOT 0 ABS_MT_TRACKING_ID -1 ABS_MT_SLOT 1 ABS_MT_TRACKING_ID -1 BTN_TOUCH 0 "
                                  "BTN_TOOL_DOUBLETAP 0 SYN_REPORT 0"});
  // Nothing left to wait for, and the lift is not reported twice.
  EXPECT_EQ(s.encoder.timeout_ms(s.now + 10 * kLiftTimeout), -1);
  EXPECT_FALSE(s.encoder.expire(s.now + 10 * kLiftTimeout, s.sink));
  s.encoder.release_all(s.sink);
  EXPECT_EQ(s.report({}), Frames{});
  // The next touch is a new contact.
  EXPECT_EQ(s.report({{10, 20}}).at(0).substr(0, 35), "ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 2 ");
}

TEST(TouchdStream, TrackingIdsWrapWithinTheirRange) {
  Script s(0);
  for (int i = 0; i <= touchd::kMaxTrackingId; ++i) {
    s.report({{10, 20}});
    s.report({});
  }
  s.sink.take();
  EXPECT_EQ(s.report({{10, 20}}).at(0).rfind("ABS_MT_TRACKING_ID 0 ABS_MT_POSITION_X 161 ", 0), 0u);
}

TEST(TouchdCalibration, ParsesLibinputsMatrixForm) {
  EXPECT_EQ(touchd::parse_calibration("1,0,0,0,1,0"), touchd::kIdentity);
  EXPECT_EQ(touchd::parse_calibration("-1,0,1,0,1e0,0.0"), (touchd::Calibration{-1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(touchd::parse_calibration("1E+0,-2.5e-1,0,0,10e-1,0"), (touchd::Calibration{1, -0.25, 0, 0, 1, 0}));
  for (const char *bad : {"", "1,0,0,0,1", "1,0,0,0,1,0,0", "1,0,0,0,1,0,", "1,,0,0,1,0", "a,0,0,0,1,0",
                          "nan,0,0,0,1,0", "inf,0,0,0,1,0", "1 0 0 0 1 0", "1e999,0,0,0,1,0", " 1,0,0,0,1,0",
                          "1,0,0,0,1,0 ", "1, 0,0,0,1,0", "0x1,0,0,0,1,0", "+1,0,0,0,1,0", ".5,0,0,0,1,0", "1.,0,0,0,1,0",
                          "1e,0,0,0,1,0", "1e1.5,0,0,0,1,0", "1,0,0,0,1,0x"}) {
    EXPECT_FALSE(touchd::parse_calibration(bad)) << '"' << bad << '"';
  }
}

TEST(TouchdCalibration, MovesPointsOnTheScreenAndStaysOnIt) {
  struct Case {
    touchd::Calibration matrix;
    touchd::Point expected;
  };
  // Controller (10, 20) is (161, 20) at rotation 0, on a 172 x 320 screen.
  const Case cases[] = {
      {touchd::kIdentity, {161, 20}},     {{-1, 0, 1, 0, 1, 0}, {10, 20}},  // mirrored across
      {{1, 0, 0, 0, 1, 0.1}, {161, 52}},                                    // a tenth of the height down
      {{0.5, 0, 0, 0, 0.5, 0}, {81, 10}},                                   // halved (80.5 rounds away from zero)
      {{2, 0, 0, 0, 1, 0}, {171, 20}},                                      // beyond the edge: on it
      {{0, 0, -5, 0, 0, -5}, {0, 0}},
  };
  for (const Case &c : cases) EXPECT_EQ(TouchTransform(0, c.matrix).map(10, 20), c.expected);
}

}  // namespace
