#include "exit_policy.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lcd_sim {
namespace {

void (*at_exit_finish)() = nullptr;

}  // namespace

void exit_bad_setting(const std::string& setting, const std::string& why) {
  std::fprintf(stderr, "lcd-sim: %s: %s\n", setting.c_str(), why.c_str());
  std::_Exit(kExitBadSetting);
}

void finish_at_exit(void (*finish)()) {
  at_exit_finish = finish;
  std::atexit([] { at_exit_finish(); });
}

void exit_done(void (*finish)()) {
  std::fflush(stdout);
  finish();
  std::_Exit(kExitDone);
}

void exit_library_failure(const std::string& message) {
  std::fflush(nullptr);
  std::fputs(message.c_str(), stderr);
  std::_Exit(kExitLibraryFailure);
}

void end_as_killed() { kill(getpid(), SIGTERM); }

}  // namespace lcd_sim
