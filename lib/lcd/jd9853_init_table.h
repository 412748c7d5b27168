/* The JD9853's initialisation commands as data: what jd9853_init sends after the hardware reset, and
 * what a panel firmware file for the kernel's MIPI DBI driver is written from. No bus access here. */
#ifndef JD9853_INIT_TABLE_H
#define JD9853_INIT_TABLE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Standard MIPI DCS commands of the sequence that users of the table look for, and the power
 * commands the driver sends beside it. */
enum {
  JD9853_DCS_ENTER_SLEEP_MODE = 0x10,
  JD9853_DCS_EXIT_SLEEP_MODE = 0x11,
  JD9853_DCS_SET_DISPLAY_OFF = 0x28,
  JD9853_DCS_SET_DISPLAY_ON = 0x29,
  JD9853_DCS_SET_ADDRESS_MODE = 0x36, /* MADCTL: one parameter, the scan order */
  JD9853_DCS_SET_PIXEL_FORMAT = 0x3A, /* COLMOD: one parameter, 0x05 for 16 bits per pixel */
  JD9853_INIT_MAX_PARAMS = 32
};

/* One command: the command byte, its `count` parameters, and the wait after it in milliseconds. */
typedef struct {
  uint8_t cmd;
  uint8_t count;
  uint8_t params[JD9853_INIT_MAX_PARAMS];
  uint16_t wait_ms;
} jd9853_init_step_t;

/* The sequence in the order it is sent; *count receives the number of steps. */
const jd9853_init_step_t *jd9853_init_sequence(size_t *count);

#ifdef __cplusplus
}
#endif

#endif
