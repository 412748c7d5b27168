// libFuzzer target for what a broker can send lcd-panel: the input is a sequence of MQTT messages
// (a state topic of the shipped pages file, the panel's page, backlight and availability topics,
// Home Assistant's status topic, or any bytes as a topic; any payload, an over-long one flagged as
// the link flags it), each applied to a panel made from that file, with finger reports and redraws
// in between, so that every state is drawn and every touch makes its command from what was shown.
// Nothing is sent: the link is never started, so commands queue in its bounded queue.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "input_reader.h"
#include "lcd_ui.h"
#include "panel.h"

namespace {

constexpr int kMaxSteps = 32;

const panel::Config& config() {
  static const panel::Config loaded = [] {
    std::string error;
    std::optional<panel::Config> c = panel::read_config(PANEL_PAGES_FILE, &error);
    if (!c) {
      std::fprintf(stderr, "fuzz_panel: %s\n", error.c_str());
      std::abort();
    }
    return *c;
  }();
  return loaded;
}

// A payload: mostly short, sometimes up to 64 KiB of one byte repeated after a short head.
std::string payload(InputReader& in) {
  std::string out = in.text();
  const uint8_t shape = in.u8();
  if (shape >= 0xF0) out.append(size_t{in.u16()}, static_cast<char>(in.u8()));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const panel::Config& c = config();
  static uint16_t cells[172 * 320];
  Paint_NewImage(cells, 172, 320, c.rotation, 0, 16);

  panel::MqttLink link(c.mqtt, std::nullopt);
  panel::Panel panel(c, link);
  // What it subscribes to (state topics in order, then page and backlight), and two it does not.
  std::vector<std::string> topics = panel.topics();
  topics.insert(topics.end(), {link.availability_topic(), c.discovery.prefix + "/status"});

  InputReader in(data, size);
  std::vector<std::string> log;
  uint32_t now = 0;
  for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
    const uint8_t what = in.u8();
    now += in.u8();
    if (what < 0xC0) {
      panel::Message m;
      m.topic = what < 0xB0 ? topics[what % topics.size()] : in.text();
      m.payload = payload(in);
      m.too_long = m.payload.size() > panel::kMaxPayloadBytes;
      if (m.too_long) m.payload.clear();
      panel.apply(m, &log);
    } else if (what < 0xF0) {
      touch_data_t t{};
      t.touch_num = static_cast<uint8_t>(what % 3);
      for (uint8_t i = 0; i < t.touch_num; ++i) t.coords[i] = {static_cast<uint16_t>(in.u16() % 400), static_cast<uint16_t>(in.u16() % 400)};
      lcd_ui_report(panel.ui(), &t, now);
    } else {
      lcd_ui_report(panel.ui(), nullptr, now);
    }
    if (in.u8() & 1) lcd_ui_refresh(panel.ui(), now);
    panel.take_log();
    panel.take_sent();
    panel.take_backlight_change();
    log.clear();
  }
  lcd_ui_refresh(panel.ui(), now + 1000);
  return 0;
}
