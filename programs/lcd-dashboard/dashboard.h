// The dashboard's loop on the panel: a page drawn every refresh and presented (only the changed
// pixels go on the wire), swipes left and right for the next and previous page, idle power with the
// configuration's times (a tap wakes the panel).
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "config.h"

namespace dashboard {

struct RunOptions {
  std::string root = "/";
  size_t first_page = 0;               // index into config.pages
  uint32_t run_for_ms = 0;             // 0: until `stop`
  std::optional<std::time_t> start_time;  // the clock's time at start (default: the system's)
  const std::atomic<bool>* stop = nullptr;
};

// Returns 0 after run_for_ms or `stop`, 1 when the board cannot be set up.
int run(const Config& config, const RunOptions& options);

}  // namespace dashboard
