#include "program_run.h"

#include <csignal>
#include <cstdio>

#include "message_text.h"

namespace host_io {
namespace {

std::atomic<bool> stop_requested{false};

void on_signal(int) { stop_requested = true; }

}  // namespace

int usage_error(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, one_line(message).c_str());
  return kExitUsage;
}

const std::atomic<bool>& stop_on_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return stop_requested;
}

}  // namespace host_io
