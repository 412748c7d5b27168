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
/* True when the identification read of the last axs5106l_init went through: the controller answers. */
bool axs5106l_identified(void);
/* True when a report with at least one point was read and decoded into touch_data; false otherwise
 * (also when the read failed or came short), with touch_data unchanged. With gating on, reads only when the controller has signalled since the
 * last read (and once right after axs5106l_init). */
bool get_touch_data(touch_data_t *touch_data);
/* What axs5106l_read_touch found. */
typedef enum {
  AXS5106L_NO_REPORT = 0, /* gating on and no edge since the last read: nothing was read */
  AXS5106L_READ_FAILED,   /* the controller did not acknowledge, or the report came short */
  AXS5106L_READ_OK        /* a whole report: touch_num points, 0 when no finger is down */
} axs5106l_status_t;
/* get_touch_data that tells a failed read from a report without a finger. AXS5106L_READ_OK fills
 * touch_data (touch_num 0 for the release report); the other results leave it untouched. A failed read
 * leaves the report pending, so that the next call reads again without waiting for an edge (once: a
 * second failure in a row waits for the next edge). Callers
 * that track fingers keep them over a failed read: it says nothing about the finger. */
axs5106l_status_t axs5106l_read_touch(touch_data_t *touch_data);
/* Decodes a 14-byte report: false for no point (touch_data untouched), else up to two points. */
bool axs5106l_decode_report(const uint8_t report[AXS5106L_REPORT_BYTES], touch_data_t *touch_data);
/* The interrupt callback, run on wiringPi's interrupt thread: marks a report as pending. */
void ft6336_touch_int_cb(void);

#ifdef __cplusplus
}
#endif

#endif
