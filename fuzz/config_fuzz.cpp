// libFuzzer target for the configuration files users write: the input's first byte picks
// lcd-panel's pages file or lcd-dashboard's configuration, the rest is the file. Either it is refused
// with one error line, or it is taken; a pages file taken is made into its panel and drawn, touched
// and drawn again, so that what a file may ask for (sizes, ranges, formats, rotations, many pages)
// is built as well as read.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "GUI_Paint.h"
#include "config.h"
#include "lcd_ui.h"
#include "panel.h"

namespace {

// The input as a file both readers can open by name, without touching the disk.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("fuzz_config", 0)) {
    if (fd_ < 0) std::abort();
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::string hold(const uint8_t* data, size_t size) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

void build_panel(const panel::Config& config) {
  static uint16_t cells[172 * 320];
  Paint_NewImage(cells, 172, 320, config.rotation, 0, 16);
  panel::MqttLink link(config.mqtt, std::nullopt);
  panel::Panel panel(config, link);
  lcd_ui_refresh(panel.ui(), 0);
  touch_data_t finger{};
  finger.touch_num = 1;
  finger.coords[0] = {86, 160};
  lcd_ui_report(panel.ui(), &finger, 10);
  lcd_ui_report(panel.ui(), nullptr, 100);
  lcd_ui_refresh(panel.ui(), 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static MemoryFile file;
  const std::string path = file.hold(data + 1, size - 1);
  std::string error;
  if (data[0] & 1) {
    if (const std::optional<panel::Config> config = panel::read_config(path, &error)) build_panel(*config);
  } else {
    dashboard::load_config(path, &error);
  }
  return 0;
}
