/* The smallest whole program: a greeting, a circle and a square drawn on a canvas and sent to the
 * panel. On the simulator the panel's picture lands in lcd-panel.png. */
#include <DEV_Config.h>
#include <GUI_Paint.h>
#include <jd9853.h>

#include <stdio.h>
#include <string.h>

static uint16_t cells[172 * 320]; /* the canvas: one RGB565 cell per pixel */

int main(int argc, char **argv) {
  if (argc > 1) { /* no arguments but --help */
    const int asked = strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0;
    fputs("usage: hello\nDraws a greeting, a circle and a square on the panel.\n", asked ? stdout : stderr);
    return asked ? 0 : 2;
  }
  if (DEV_ModuleInit() != 0) return 1; /* wiringPi, the pins, SPI, I2C and the backlight */
  jd9853_init();                       /* reset and set up the display controller */

  Paint_NewImage(cells, 172, 320, 0, 0xFFFF, 16);
  Paint_Clear(0xFFFF);                                                     /* white */
  Paint_DrawString_EN(30, 20, "Hello", &Font24, 0xFFFF, 0x001F);           /* blue, no background */
  Paint_DrawCircle(86, 160, 60, 0xF800, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);   /* red ring */
  Paint_DrawRectangle(56, 240, 116, 290, 0x07E0, DOT_PIXEL_1X1, DRAW_FILL_FULL); /* green square */
  jd9853_flush(0, 0, 171, 319, cells); /* the whole canvas in one call */

  DEV_ModuleExit();
  return 0;
}
