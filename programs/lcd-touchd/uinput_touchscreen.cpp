/*
 * Publishes touches as a kernel input device through libevdev's uinput support. The order is
 * open(), which yields an object owning the descriptor, then create(), which describes the axes
 * and keys and registers the device, then emit() for each event. The null state of uinput_ tells
 * the methods whether a device exists.
 */
#include "uinput_touchscreen.h"

#include "multitouch.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace touchd {

std::unique_ptr<UinputTouchscreen> UinputTouchscreen::open(std::string *error, const char *path) {
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd >= 0) return std::unique_ptr<UinputTouchscreen>(new UinputTouchscreen(fd));
  // Saved at once, since building the strings below may allocate and change errno.
  const int e = errno;
  const std::string where(path);
  if (e == ENOENT || e == ENODEV || e == ENXIO) {
    *error = where +
             " is missing: load the uinput module (sudo modprobe uinput; to load it at every boot, "
             "echo uinput | sudo tee /etc/modules-load.d/uinput.conf)";
  } else if (e == EACCES || e == EPERM) {
    *error = "no permission to open " + where + ": run as root (the systemd unit does)";
  } else {
    *error = "cannot open " + where + ": " + std::strerror(e);
  }
  return nullptr;
}

// Goes backwards through the set-up: the uinput device is destroyed while its descriptor is still
// open. libevdev does not close a descriptor the caller passed in, so that is done here. Either
// pointer is null if create() did not run or failed.
UinputTouchscreen::~UinputTouchscreen() {
  if (uinput_ != nullptr) libevdev_uinput_destroy(uinput_);
  if (dev_ != nullptr) libevdev_free(dev_);
  ::close(fd_);
}

bool UinputTouchscreen::create(int32_t width, int32_t height, int32_t units_per_mm, std::string *error) {
  dev_ = libevdev_new();
  if (dev_ == nullptr) {
    *error = "out of memory";
    // On this and the later failure nothing is undone here; the destructor frees what was made.
    return false;
  }
  libevdev_set_name(dev_, kDeviceName);
  libevdev_set_id_bustype(dev_, BUS_I2C);
  libevdev_enable_property(dev_, INPUT_PROP_DIRECT);
  libevdev_enable_event_type(dev_, EV_SYN);
  libevdev_enable_event_type(dev_, EV_KEY);
  libevdev_enable_event_type(dev_, EV_ABS);
  for (const unsigned key : {BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP}) {
    libevdev_enable_event_code(dev_, EV_KEY, key, nullptr);
  }
  // The fields are value, minimum, maximum, fuzz, flat and resolution. The maximum is inclusive,
  // so a width of 100 gives 0..99.
  const input_absinfo x{0, 0, width - 1, 0, 0, units_per_mm};
  const input_absinfo y{0, 0, height - 1, 0, 0, units_per_mm};
  // Slots count from 0, so the maximum is one less than their number.
  const input_absinfo slot{0, 0, kSlots - 1, 0, 0, 0};
  const input_absinfo tracking{0, 0, kMaxTrackingId, 0, 0, 0};
  libevdev_enable_event_code(dev_, EV_ABS, ABS_X, &x);
  libevdev_enable_event_code(dev_, EV_ABS, ABS_Y, &y);
  libevdev_enable_event_code(dev_, EV_ABS, ABS_MT_SLOT, &slot);
  libevdev_enable_event_code(dev_, EV_ABS, ABS_MT_TRACKING_ID, &tracking);
  libevdev_enable_event_code(dev_, EV_ABS, ABS_MT_POSITION_X, &x);
  libevdev_enable_event_code(dev_, EV_ABS, ABS_MT_POSITION_Y, &y);
  const int result = libevdev_uinput_create_from_device(dev_, fd_, &uinput_);
  if (result < 0) {
    // Kept null so that devnode(), emit() and the destructor treat the device as absent.
    uinput_ = nullptr;
    *error = std::string("cannot create the input device through uinput: ") + std::strerror(-result);
    return false;
  }
  return true;
}

// Empty before create() has succeeded, and also when libevdev cannot name the node.
std::string UinputTouchscreen::devnode() const {
  const char *node = uinput_ != nullptr ? libevdev_uinput_get_devnode(uinput_) : nullptr;
  return node != nullptr ? node : "";
}

// Without a device the event is dropped silently; the result of a write is not reported either.
void UinputTouchscreen::emit(const InputEvent &event) {
  if (uinput_ != nullptr) libevdev_uinput_write_event(uinput_, event.type, event.code, event.value);
}

}  // namespace touchd
