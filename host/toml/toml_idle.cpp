/*
 * Overwrites only the settings whose keys are present, then checks the merged result, so values
 * the caller set beforehand stand in for absent keys and count in the cross-key checks. A throw
 * can leave earlier keys already stored.
 */
#include "toml_idle.h"

#include "toml_fields.h"

namespace host_toml {
namespace {

// One day is 86,400,000 ms, which still fits the uint32_t casts below.
constexpr int64_t kMaxIdleSeconds = 24 * 3600;
constexpr int64_t kMaxFadeMs = 10000;

}  // namespace

void read_idle(const toml::table& t, lcd_idle_config_t* idle) {
  check_keys(t, {"dim_after", "dark_after", "fade_ms", "brightness", "dim_brightness"}, "idle");
  if (const auto* n = t.get("dim_after")) idle->dim_after_ms = static_cast<uint32_t>(integer(*n, "dim_after", 0, kMaxIdleSeconds) * 1000);
  if (const auto* n = t.get("dark_after")) idle->dark_after_ms = static_cast<uint32_t>(integer(*n, "dark_after", 0, kMaxIdleSeconds) * 1000);
  if (const auto* n = t.get("fade_ms")) idle->fade_ms = static_cast<uint32_t>(integer(*n, "fade_ms", 0, kMaxFadeMs));
  if (const auto* n = t.get("brightness")) idle->on_level = static_cast<uint16_t>(integer(*n, "brightness", 1, LCD_IDLE_BACKLIGHT_MAX));
  if (const auto* n = t.get("dim_brightness")) idle->dim_level = static_cast<uint16_t>(integer(*n, "dim_brightness", 0, LCD_IDLE_BACKLIGHT_MAX));
  // Checks across keys point at the second key when it is there, else at the table.
  const auto at = [&](const char* key) -> const toml::node& { return t.get(key) ? *t.get(key) : t; };
  if (idle->dim_level > idle->on_level) fail(at("dim_brightness"), "dim_brightness must not exceed brightness");
  // Zero means never, so a zero on either side skips the order check; 60 and 60 is refused, 60 and
  // 61 passes.
  if (idle->dim_after_ms && idle->dark_after_ms && idle->dark_after_ms <= idle->dim_after_ms) {
    fail(at("dark_after"), "dark_after must be longer than dim_after");
  }
}

}  // namespace host_toml
