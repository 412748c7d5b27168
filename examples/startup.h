// Start-up shared by the showcase, the gesture viewer and canvas painting; the touch-paint demo keeps
// its own.
#pragma once

#include <cstdint>

namespace examples {

// How often the programs' loops poll the touch controller.
constexpr uint32_t kPollMs = 10;

// Line-buffered stdout (so that printed lines reach a pipe or a log before the process is killed),
// then the board, the display and the touch controller, in the demo's order. When the board cannot
// be set up, the program ends here with status 0, as the demo does, after the board's own message.
void start_module();

}  // namespace examples
