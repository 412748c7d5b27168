// Draws a greeting into a canvas the size of the panel and counts its ink. With --show it also brings
// up the module and shows the canvas on the panel (on the simulator when built for it).
#include <DEV_Config.h>
#include <GUI_Paint.h>
#include <jd9853.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  constexpr uint16_t kInk = 0x1234;
  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0xFFFF, 16);
  Paint_Clear(0xFFFF);
  Paint_DrawString_EN(10, 10, "Hello", &Font24, 0xFFFF, kInk);

  size_t ink = 0;
  for (const uint16_t cell : canvas) ink += cell == swap_uint16(kInk) ? 1 : 0;
  std::printf("hello_canvas: %zu ink pixels\n", ink);
  if (ink == 0) return 1;

  if (argc > 1 && std::strcmp(argv[1], "--show") == 0) {
    if (DEV_ModuleInit() != 0) return 1;
    jd9853_init();
    jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, canvas.data());
  }
  return 0;
}
