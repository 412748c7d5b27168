/*
 * Sets up output and hardware, returning only if DEV_ModuleInit gives 0.
 */
#include "startup.h"

#include <cstdio>
#include <cstdlib>

#include "DEV_Config.h"
#include "axs5106l.h"
#include "jd9853.h"

namespace examples {

void start_module() {
  // setvbuf must precede any output on stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (DEV_ModuleInit() != 0) {
    DEV_ModuleExit();
    std::exit(0);
  }
  jd9853_init();
  axs5106l_init();
}

}  // namespace examples
