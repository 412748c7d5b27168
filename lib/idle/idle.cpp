/*
 * Moves the backlight and panel between full, fading, dim and dark by comparing the caller's clock
 * with the time of the last touch. Reports go through lcd_idle_report, which lights the panel and
 * says whether the touch may be used, while lcd_idle_tick applies the timeouts. Both work on one
 * lcd_idle_t that lcd_idle_init must have filled first, and level changes pass through set_level,
 * which skips repeats.
 */
#include "idle.h"

#include <algorithm>
#include <cmath>

#include "DEV_Config.h"
#include "jd9853.h"
#include "touch_input.h"

namespace {

// Perceived brightness goes roughly as the 1/2.2 power of the light.
constexpr double kPerceptionGamma = 2.2;

// Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
uint32_t since(uint32_t now_ms, uint32_t then_ms) { return now_ms - then_ms; }

void set_level(lcd_idle_t &idle, uint16_t level) {
  if (level == idle.level) return;
  idle.level = level;
  DEV_SetBacklight(level);
}

// The level at fraction t (0 to 1) of a fade from `from` to `to`, even to the eye.
uint16_t fade_level(uint16_t from, uint16_t to, double t) {
  const double a = std::pow(from, 1.0 / kPerceptionGamma), b = std::pow(to, 1.0 / kPerceptionGamma);
  return static_cast<uint16_t>(std::lround(std::pow(a + (b - a) * std::clamp(t, 0.0, 1.0), kPerceptionGamma)));
}

void go_dark(lcd_idle_t &idle) {
  jd9853_display_off();
  jd9853_sleep_in();
  set_level(idle, 0);
  idle.state = LCD_IDLE_DARK;
}

void light_up(lcd_idle_t &idle, uint32_t now_ms) {
  if (idle.state == LCD_IDLE_DARK) {
    jd9853_sleep_out();
    jd9853_display_on();
  }
  set_level(idle, idle.config.on_level);
  idle.state = LCD_IDLE_ON;
  idle.last_touch_ms = now_ms;
}

}  // namespace

extern "C" lcd_idle_config_t lcd_idle_default_config(void) {
  return {30000, 120000, 1000, 512, 128};
}

extern "C" void lcd_idle_init(lcd_idle_t *idle, const lcd_idle_config_t *config, uint32_t now_ms) {
  *idle = {};
  idle->config = *config;
  idle->config.on_level = std::min<uint16_t>(config->on_level, LCD_IDLE_BACKLIGHT_MAX);
  // Capped by the clamped on_level, so a fade can only go down or stay level.
  idle->config.dim_level = std::min<uint16_t>(config->dim_level, idle->config.on_level);
  idle->state = LCD_IDLE_ON;
  idle->last_touch_ms = idle->last_report_ms = now_ms;
  idle->level = static_cast<uint16_t>(~idle->config.on_level);  // so that the first set goes out
  set_level(*idle, idle->config.on_level);
}

extern "C" bool lcd_idle_report(lcd_idle_t *idle, uint32_t now_ms) {
  // Must come before last_report_ms is renewed, or the gap would be zero and the swallowing would
  // not end here.
  if (idle->swallowing && since(now_ms, idle->last_report_ms) > GESTURE_RELEASE_TIMEOUT_MS) idle->swallowing = false;
  idle->last_report_ms = now_ms;
  if (idle->swallowing) {
    idle->last_touch_ms = now_ms;
    return false;
  }
  // Read before light_up, which sets the state to on.
  const bool waking = idle->state == LCD_IDLE_DARK;
  light_up(*idle, now_ms);
  idle->swallowing = waking;
  return !waking;
}

extern "C" void lcd_idle_tick(lcd_idle_t *idle, uint32_t now_ms) {
  const lcd_idle_config_t &c = idle->config;
  if (idle->swallowing && since(now_ms, idle->last_report_ms) > GESTURE_RELEASE_TIMEOUT_MS) idle->swallowing = false;
  const uint32_t quiet = since(now_ms, idle->last_touch_ms);
  // Tested before dimming, so a nonzero dark_after_ms no longer than dim_after_ms skips the fade.
  if (idle->state != LCD_IDLE_DARK && c.dark_after_ms != 0 && quiet >= c.dark_after_ms) {
    go_dark(*idle);
    return;
  }
  if (idle->state == LCD_IDLE_ON && c.dim_after_ms != 0 && quiet >= c.dim_after_ms) {
    idle->state = LCD_IDLE_FADING;
    // Counted from the deadline, not from this call, so a late tick joins the fade partway: with
    // the defaults, a tick 30500 ms after the touch gives t = 0.5 and level 285.
    idle->fade_start_ms = idle->last_touch_ms + c.dim_after_ms;
  }
  if (idle->state == LCD_IDLE_FADING) {
    const uint32_t elapsed = since(now_ms, idle->fade_start_ms);
    // The level moves once a step, so the bus sees no more writes than a person could.
    const uint32_t stepped = elapsed / LCD_IDLE_FADE_STEP_MS * LCD_IDLE_FADE_STEP_MS;
    const double t = c.fade_ms == 0 ? 1.0 : static_cast<double>(stepped) / c.fade_ms;
    set_level(*idle, fade_level(c.on_level, c.dim_level, t));
    if (t >= 1.0) idle->state = LCD_IDLE_DIM;
  }
}

extern "C" bool lcd_idle_poll_gestures(lcd_idle_t *idle, gesture_tracker_t *tracker, const PAINT *paint,
                                       uint32_t now_ms) {
  touch_data_t mapped{};
  const bool reported = touch_read_mapped(paint, &mapped);
  const bool used = reported && lcd_idle_report(idle, now_ms);
  // Runs after the report, so that a touch arriving past a deadline resets the quiet time first
  // instead of finding the panel just gone dark.
  lcd_idle_tick(idle, now_ms);
  if (!used || mapped.touch_num == 0) {
    gesture_idle(tracker, now_ms);
    return false;
  }
  gesture_report(tracker, &mapped, now_ms);
  return true;
}
