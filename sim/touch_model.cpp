/*
 * Models the touch controller as registers behind a pointer: a write's first byte selects the
 * register and a read returns its contents. Until the boot time after reset has passed, reads and
 * writes return -1 and new reports are dropped.
 */
#include "touch_model.h"

#include <algorithm>

namespace lcd_sim {
namespace {

constexpr uint8_t kReportRegister = 0x01;
constexpr uint8_t kIdRegister = 0x08;
// The controller's firmware needs a while after reset before it answers on the bus.
constexpr uint64_t kBootUs = 50000;
constexpr uint8_t kContactFlag = 0x80;
constexpr uint8_t kPointWeight = 0x10;

}  // namespace

void Axs5106lModel::power_on() { *this = Axs5106lModel{}; }

void Axs5106lModel::set_reset_line(bool high, uint64_t now_us) {
  // Only a change of level counts, so driving the line high again does not restart the boot time.
  if (high == reset_high_) return;
  reset_high_ = high;
  if (high) {
    released_us_ = now_us;
    pointer_ = 0;
    report_ = {};
  }
}

bool Axs5106lModel::answering(uint64_t now_us) const { return reset_high_ && now_us >= released_us_ + kBootUs; }

int Axs5106lModel::write(const uint8_t* bytes, size_t count, uint64_t now_us) {
  if (!answering(now_us)) return -1;
  if (count > 0) pointer_ = bytes[0];
  return static_cast<int>(count);
}

int Axs5106lModel::read(uint8_t* out, size_t count, uint64_t now_us) {
  if (!answering(now_us)) return -1;
  // Other registers, and bytes past a register's end, read as zero.
  std::fill(out, out + count, 0);
  if (pointer_ == kReportRegister) {
    std::copy_n(report_.begin(), std::min(count, report_.size()), out);
  } else if (pointer_ == kIdRegister) {
    std::copy_n(kTouchId.begin(), std::min(count, kTouchId.size()), out);
  }
  return static_cast<int>(count);
}

bool Axs5106lModel::new_report(const Report& report, uint64_t now_us) {
  if (!answering(now_us)) return false;
  report_ = report;
  return true;
}

Report Axs5106lModel::encode(const std::vector<TouchPoint>& points) {
  Report r{};
  const size_t count = std::min<size_t>(points.size(), 2);
  r[1] = static_cast<uint8_t>(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = r.data() + 2 + 6 * i;
    // The top four bits of x share this byte with the contact flag: x = 300 (0x12C) gives 0x81,
    // then 0x2C. In the y bytes the upper half holds the point's place in the list.
    p[0] = static_cast<uint8_t>(kContactFlag | ((points[i].x >> 8) & 0x0F));
    p[1] = static_cast<uint8_t>(points[i].x & 0xFF);
    p[2] = static_cast<uint8_t>((i << 4) | ((points[i].y >> 8) & 0x0F));
    p[3] = static_cast<uint8_t>(points[i].y & 0xFF);
    p[4] = kPointWeight;
  }
  return r;
}

}  // namespace lcd_sim
