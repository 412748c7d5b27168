// Where the touchscreen's input events go: the uinput device, or a recorder in tests.
#pragma once

#include <cstdint>

namespace touchd {

struct InputEvent {
  uint16_t type;
  uint16_t code;
  int32_t value;
  bool operator==(const InputEvent &) const = default;
};

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const InputEvent &event) = 0;
};

}  // namespace touchd
