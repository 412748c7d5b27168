// The touchscreen as the kernel presents it: created through /dev/uinput and read back with
// libevdev from its event node. Skipped where /dev/uinput cannot be opened.
#include "multitouch.h"
#include "uinput_touchscreen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Checks the virtual touchscreen from the reader's side. One test asks for a node that does not
// exist and compares the error text. The other creates the device, opens its event node, sends a
// two-finger frame and then a release through the encoder, and compares what libevdev has
// gathered. The reader must be drained after each frame, since libevdev answers value queries from
// its own copy of the state.
TEST(TouchdUinput, AMissingDeviceNodeIsOneLineNamingTheModule) {
  std::string error;
  EXPECT_EQ(touchd::UinputTouchscreen::open(&error, "/nonexistent/uinput"), nullptr);
  EXPECT_EQ(error,
            "/nonexistent/uinput is missing: load the uinput module (sudo modprobe uinput; to load it at "
            "every boot, echo uinput | sudo tee /etc/modules-load.d/uinput.conf)");
}

// Drains what the device has queued into the reader's state.
void sync(libevdev *reader) {
  input_event ev{};
  int rc = 0;
  // An empty queue gives -EAGAIN, which ends the loop; that needs a non-blocking descriptor. An
  // interrupted read is tried again. The events are discarded because libevdev has already stored
  // their values.
  while ((rc = libevdev_next_event(reader, LIBEVDEV_READ_FLAG_NORMAL, &ev)) >= 0 || rc == -EINTR) {
    // The kernel dropped events, so libevdev replays the differences until its state matches the
    // device again.
    if (rc == LIBEVDEV_READ_STATUS_SYNC) {
      while (libevdev_next_event(reader, LIBEVDEV_READ_FLAG_SYNC, &ev) == LIBEVDEV_READ_STATUS_SYNC) {
      }
    }
  }
}

TEST(TouchdUinput, TheDeviceReadsBackAsAMultitouchTouchscreen) {
  std::string error;
  auto screen = touchd::UinputTouchscreen::open(&error);
  if (!screen) GTEST_SKIP() << error;
  // The quarter turn swaps the axes: raw (150, 300) is read back below as x 300, y 150.
  const touchd::TouchTransform transform(90, touchd::kIdentity);
  ASSERT_TRUE(screen->create(transform.width(), transform.height(), 10, &error)) << error;
  const int fd = open(screen->devnode().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << screen->devnode();
  libevdev *reader = nullptr;
  ASSERT_EQ(libevdev_new_from_fd(fd, &reader), 0);

  EXPECT_STREQ(libevdev_get_name(reader), touchd::kDeviceName);
  EXPECT_TRUE(libevdev_has_property(reader, INPUT_PROP_DIRECT));
  EXPECT_FALSE(libevdev_has_event_code(reader, EV_KEY, BTN_LEFT));
  EXPECT_FALSE(libevdev_has_event_code(reader, EV_REL, REL_X));
  EXPECT_EQ(libevdev_get_num_slots(reader), 2);
  for (const unsigned code : {ABS_X, ABS_MT_POSITION_X}) EXPECT_EQ(libevdev_get_abs_maximum(reader, code), 319);
  for (const unsigned code : {ABS_Y, ABS_MT_POSITION_Y}) EXPECT_EQ(libevdev_get_abs_maximum(reader, code), 171);
  for (const unsigned code : {ABS_X, ABS_Y, ABS_MT_POSITION_X, ABS_MT_POSITION_Y}) {
    EXPECT_EQ(libevdev_get_abs_resolution(reader, code), 10);
  }

  touchd::MultitouchEncoder encoder(transform, 100);
  const touchd::RawPoint two[] = {{20, 30}, {150, 300}};
  encoder.report(two, 2, 10, *screen);
  // sync does not wait on an empty queue, so the events get 20 ms to arrive first.
  usleep(20000);
  sync(reader);
  EXPECT_EQ(libevdev_get_event_value(reader, EV_KEY, BTN_TOUCH), 1);
  EXPECT_EQ(libevdev_get_event_value(reader, EV_KEY, BTN_TOOL_DOUBLETAP), 1);
  EXPECT_EQ(libevdev_get_slot_value(reader, 0, ABS_MT_POSITION_X), 30);
  EXPECT_EQ(libevdev_get_slot_value(reader, 1, ABS_MT_POSITION_X), 300);
  EXPECT_EQ(libevdev_get_slot_value(reader, 1, ABS_MT_POSITION_Y), 150);
  // The single-touch axis follows the contact in slot 0.
  EXPECT_EQ(libevdev_get_event_value(reader, EV_ABS, ABS_X), 30);

  encoder.release_all(*screen);
  usleep(20000);
  sync(reader);
  EXPECT_EQ(libevdev_get_event_value(reader, EV_KEY, BTN_TOUCH), 0);
  // A tracking id of -1 marks a slot without a contact.
  EXPECT_EQ(libevdev_get_slot_value(reader, 0, ABS_MT_TRACKING_ID), -1);
  EXPECT_EQ(libevdev_get_slot_value(reader, 1, ABS_MT_TRACKING_ID), -1);
  // Freeing the reader leaves its descriptor open, hence the separate close.
  libevdev_free(reader);
  close(fd);
}

}  // namespace
