/* JD9853 display controller driver: 172 x 320 panel, 16-bit pixels, over SPI with a D/C line. */
#ifndef JD9853_H
#define JD9853_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Panel geometry; controller column = panel column + JD9853_COLUMN_OFFSET. */
enum { JD9853_WIDTH = 172, JD9853_HEIGHT = 320, JD9853_COLUMN_OFFSET = 34 };

/* Hardware reset and the full initialisation sequence; leaves the display on. Call once, after
 * DEV_ModuleInit. */
void jd9853_init(void);
/* Opens a memory write into the inclusive panel window; the pixel bytes that follow fill it row by row. */
void jd9853_set_windows(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end);
/* Fills the inclusive rectangle with one RGB565 colour, two single-byte transfers per pixel. The pixel
 * count is kept in 16 bits: at most 65535 pixels (the panel holds 55040). */
void jd9853_draw_rectangle(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, uint16_t color);
/* Fills the whole panel with one RGB565 colour (a 320 x 480 window that covers it). */
void jd9853_clear(uint16_t color);
/* Returns val with its two bytes exchanged. */
uint16_t swap_uint16(uint16_t val);
/* Shows a block of pixels in the inclusive window, row by row, in the largest transfers the kernel
 * takes (DEV_SPI_Write_Block).
 * `color` holds (x_end - x_start + 1) * (y_end - y_start + 1) cells in the 16-bit canvas layout
 * (RGB565 with its bytes exchanged, as Paint_SetPixel stores it), so a whole canvas buffer can be
 * passed as it is. An empty window (an end before its start) sends nothing. */
void jd9853_flush(uint16_t x_start, uint16_t y_start, uint16_t x_end, uint16_t y_end, const uint16_t *color);

/* Shows a whole 172 x 320 canvas (the layout jd9853_flush takes) by sending only the pixels that
 * differ from what the panel shows. The driver keeps a copy of the panel's picture, brought up to
 * date by jd9853_flush, jd9853_clear, jd9853_draw_rectangle and this function, and forgotten by
 * jd9853_init and jd9853_set_windows (whose caller writes pixels past the driver): the first call
 * after those sends the whole frame. Changes go as windows chosen by their bus cost: runs on a row
 * joined across gaps cheaper to send than a new window, rows joined into rectangles where that is
 * cheaper, column and row ranges the controller holds already not sent again; never more than the
 * whole frame would cost. Nothing changed, nothing sent. Returns the number of pixel bytes sent. */
uint32_t jd9853_flush_changed(const uint16_t *cells);
/* Copies the canvas and returns at once; a worker thread, started by the first call, shows it as
 * jd9853_flush_changed would. A frame presented while another waits replaces the waiting one; each
 * frame sent lands whole. Other driver calls may come from any thread meanwhile: the bus is shared
 * a whole operation at a time. DEV_ModuleExit ends the worker once the last frame presented is shown. */
void jd9853_present(const uint16_t *cells);
/* The panel's power, by the standard commands: display off and on (the picture hidden and shown),
 * sleep in and out (sleep out waits the controller's 120 ms). The controller keeps its memory and
 * takes pixel writes throughout, so flushes and presented frames go on as usual and show on waking. */
void jd9853_display_off(void);
void jd9853_display_on(void);
void jd9853_sleep_in(void);
void jd9853_sleep_out(void);
/* Returns 0 when the panel shows the last frame presented (at once when none is waiting or on the
 * wire). The worker needs the SPI lock to send, so a thread that holds it (DEV_SPI_Lock) would wait
 * for ever: then this returns -1 at once, and says so once through the message sink. */
int jd9853_present_wait(void);

#ifdef __cplusplus
}
#endif

#endif
