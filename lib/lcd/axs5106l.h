/* AXS5106L capacitive touch controller driver: up to two points, interrupt-gated reads over I2C. */
#ifndef AXS5106L_H
#define AXS5106L_H

#include <stdbool.h>
#include <stdint.h>

#include "touch_point.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Length of the touch report read from register 0x01. */
enum { AXS5106L_REPORT_BYTES = 14 };

/* Hardware reset pulse of the touch controller. */
void axs5106l_touch_rst(void);
/* Reset, identification line, interrupt registration, then interrupt gating on. Call once, after jd9853_init. */
void axs5106l_init(void);
/* True when a report with at least one point was read and decoded into touch_data; false otherwise,
 * with touch_data unchanged. With gating on, reads only when the controller has signalled since the
 * last read (and once right after axs5106l_init). */
bool get_touch_data(touch_data_t *touch_data);
/* Decodes a 14-byte report: false for no point (touch_data untouched), else up to two points. */
bool axs5106l_decode_report(const uint8_t report[AXS5106L_REPORT_BYTES], touch_data_t *touch_data);
/* The interrupt callback, run on wiringPi's interrupt thread: marks a report as pending. */
void ft6336_touch_int_cb(void);

#ifdef __cplusplus
}
#endif

#endif
