// Draws docs/panel-climate.png: lcd-panel's pages of the example file, the climate page shown, with
// the states a broker would hand it (a temperature and a humidity; none yet for the setpoint), on the
// simulated module, which writes the panel's picture (LCD_SIM_PNG) as it ends. The states go straight
// to the panel, as its loop takes them from the MQTT link, so the picture needs no broker and comes out
// the same each time on the virtual clock; tests/panel runs the panel against a real one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "jd9853.h"
#include "mqtt_link.h"
#include "panel.h"
#include "panel_config.h"

namespace {

constexpr uint32_t kStepMs = 10;
constexpr uint32_t kSettledMs = 2000;  // past the page's slide and any value's transition

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PAGES.toml\n", argv[0]);
    return 2;
  }
  std::string error;
  const auto config = panel::read_config(argv[1], &error);
  if (!config) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (DEV_ModuleInit() != 0) return 1;
  jd9853_init();
  static uint16_t cells[JD9853_WIDTH * JD9853_HEIGHT];
  Paint_NewImage(cells, JD9853_WIDTH, JD9853_HEIGHT, config->rotation, 0, 16);
  panel::MqttLink link(config->mqtt, std::nullopt);  // never started: nothing goes out
  panel::Panel panel(*config, link);
  const std::vector<panel::Message> states = {
      {config->mqtt.base_topic + "/page/set", "Climate"},
      {"home/sensor/living_room", R"({"temperature": 21.46, "humidity": 40})"},
  };
  std::vector<std::string> log;
  for (const panel::Message& m : states) panel.apply(m, &log);
  for (const std::string& line : log) std::fprintf(stderr, "%s\n", line.c_str());
  for (uint32_t now = 0; now <= kSettledMs; now += kStepMs) lcd_ui_refresh(panel.ui(), now);
  jd9853_present(cells);
  const int presented = jd9853_present_wait();
  DEV_ModuleExit();
  return log.empty() && presented == 0 ? 0 : 1;
}
