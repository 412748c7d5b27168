/* Draws a greeting into a canvas the size of the panel and counts its ink, in C. With --show it also
 * brings up the module and shows the canvas on the panel (on the simulator when built for it). */
#include <DEV_Config.h>
#include <GUI_Paint.h>
#include <jd9853.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const uint16_t ink_colour = 0x1234;
  const size_t cells = (size_t)JD9853_WIDTH * JD9853_HEIGHT;
  uint16_t* canvas = calloc(cells, sizeof *canvas);
  if (canvas == NULL) return 1;
  Paint_NewImage(canvas, JD9853_WIDTH, JD9853_HEIGHT, 0, 0xFFFF, 16);
  Paint_Clear(0xFFFF);
  Paint_DrawString_EN(10, 10, "Hello", &Font24, 0xFFFF, ink_colour);

  size_t ink = 0;
  for (size_t i = 0; i < cells; i++) ink += canvas[i] == swap_uint16(ink_colour);
  printf("hello_canvas_c: %zu ink pixels\n", ink);
  int status = ink == 0;
  if (status == 0 && argc > 1 && strcmp(argv[1], "--show") == 0) {
    if (DEV_ModuleInit() != 0) {
      status = 1;
    } else {
      jd9853_init();
      jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, canvas);
    }
  }
  free(canvas);
  return status;
}
