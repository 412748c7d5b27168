/* Idle power: the backlight fades to a dim level after a while without touch, the panel goes dark
 * (display off, sleep in, backlight off) after a longer while, and a touch wakes it.
 *
 * Driven by the caller's clock, as the gesture recogniser is: every call passes the time in
 * milliseconds (any monotonic counter; differences are taken modulo 2^32). A program's touch loop
 * calls lcd_idle_poll_gestures in place of touch_poll_gestures, or, reading the controller itself,
 * lcd_idle_report for each report and lcd_idle_tick on every pass.
 *
 * - Fades run in steps of LCD_IDLE_FADE_STEP_MS and follow perceived brightness (the level is
 *   interpolated on its 1/2.2 power), so they look even rather than fast at the top and slow at the
 *   bottom.
 * - A touch while the backlight is dim or fading brings it back to full at once and is passed on:
 *   the picture was there to be touched. A touch while the panel is dark wakes it (sleep out, its
 *   120 ms wait, display on, the backlight back) and is swallowed, every report of it, until it ends
 *   (no report for GESTURE_RELEASE_TIMEOUT_MS): it neither taps nor makes a gesture.
 * - Asleep, the controller keeps its memory and still takes pixel writes, so frames presented or
 *   flushed while dark show as they are on waking; nothing is sent again. */
#ifndef LCD_IDLE_H
#define LCD_IDLE_H

#include <stdbool.h>
#include <stdint.h>

#include "GUI_Paint.h"
#include "gesture.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { LCD_IDLE_FADE_STEP_MS = 20, LCD_IDLE_BACKLIGHT_MAX = 1024 };

typedef struct {
  uint32_t dim_after_ms;  /* without touch until the fade to dim_level begins; 0: never dims */
  uint32_t dark_after_ms; /* without touch until the panel goes dark; 0: never */
  uint32_t fade_ms;       /* length of the fade to dim_level */
  uint16_t on_level;      /* backlight while in use, 0 to LCD_IDLE_BACKLIGHT_MAX */
  uint16_t dim_level;     /* backlight when dimmed */
} lcd_idle_config_t;

typedef enum {
  LCD_IDLE_ON = 0, /* full backlight */
  LCD_IDLE_FADING, /* on the way down to dim_level */
  LCD_IDLE_DIM,    /* at dim_level */
  LCD_IDLE_DARK    /* display off, controller asleep, backlight off */
} lcd_idle_state_t;

/* The state; fields are private to idle.cpp. Set up with lcd_idle_init. */
typedef struct {
  lcd_idle_config_t config;
  lcd_idle_state_t state;
  uint32_t last_touch_ms;  /* the last report passed on, or the start */
  uint32_t last_report_ms; /* the last report of any kind */
  uint32_t fade_start_ms;
  uint16_t level;          /* the backlight level last set */
  bool swallowing;         /* the touch that woke the panel is still going on */
} lcd_idle_t;

/* The configuration a program gets when it asks for nothing else: dim to a quarter after 30 s over
 * one second, dark after 2 minutes, full level 512 (the board layer's level at start-up). */
lcd_idle_config_t lcd_idle_default_config(void);

/* Starts at full backlight (sets it to config->on_level) with the panel on, as the last touch at
 * now_ms. Call after jd9853_init. */
void lcd_idle_init(lcd_idle_t *idle, const lcd_idle_config_t *config, uint32_t now_ms);

/* A touch report came at now_ms. Returns true when the program should use it, false when it is part
 * of the touch that woke the panel. */
bool lcd_idle_report(lcd_idle_t *idle, uint32_t now_ms);

/* Advances fades and timeouts to now_ms; call on every pass of the loop. */
void lcd_idle_tick(lcd_idle_t *idle, uint32_t now_ms);

/* touch_poll_gestures with idle power: one poll of the controller, its report shown to the idle state
 * and, unless swallowed, mapped onto `paint` and fed to the tracker; then lcd_idle_tick. Returns
 * true when a point reached the tracker. */
bool lcd_idle_poll_gestures(lcd_idle_t *idle, gesture_tracker_t *tracker, const PAINT *paint, uint32_t now_ms);

#ifdef __cplusplus
}
#endif

#endif
