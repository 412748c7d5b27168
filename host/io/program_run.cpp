#include "program_run.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "message_text.h"

namespace host_io {
namespace {

std::atomic<bool> stop_requested{false};

void on_signal(int) { stop_requested = true; }

// Usage messages quote what the user gave (quoted, shown), which is shown once: only a control
// character that came in raw is kept off the line here, as shown() writes it.
std::string without_controls(const std::string& message) {
  std::string out;
  for (const char c : message) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    out += control ? shown(std::string_view(&c, 1)) : std::string(1, c);
  }
  return out;
}

}  // namespace

int usage_error(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, without_controls(message).c_str());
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
