// The touchscreen as a Linux input device, through uinput (libevdev): multi-touch with two slots,
// the single-touch pointer, the direct (on-screen) property and no mouse buttons.
#pragma once

#include "event_sink.h"

#include <cstdint>
#include <memory>
#include <string>

struct libevdev;
struct libevdev_uinput;

namespace touchd {

constexpr const char *kDeviceName = "AXS5106L touchscreen (lcd-touchd)";

class UinputTouchscreen : public EventSink {
 public:
  // Opens /dev/uinput (path for tests); nullptr with one line in *error naming the fix.
  static std::unique_ptr<UinputTouchscreen> open(std::string *error, const char *path = "/dev/uinput");
  ~UinputTouchscreen() override;
  UinputTouchscreen(const UinputTouchscreen &) = delete;
  UinputTouchscreen &operator=(const UinputTouchscreen &) = delete;

  // Creates the device with axes 0..width-1 and 0..height-1 of units_per_mm each (the kernel's and
  // libinput's resolution); false with one line in *error.
  bool create(int32_t width, int32_t height, int32_t units_per_mm, std::string *error);
  // The /dev/input/event* node of the created device.
  std::string devnode() const;
  void emit(const InputEvent &event) override;

 private:
  explicit UinputTouchscreen(int fd) : fd_(fd) {}
  int fd_;
  libevdev *dev_ = nullptr;
  libevdev_uinput *uinput_ = nullptr;
};

}  // namespace touchd
