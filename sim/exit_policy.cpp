#include "exit_policy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace lcd_sim {
namespace {

Finish at_exit_finish = nullptr;
Finish signal_finish = nullptr;
int signal_pipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGINT, SIGTERM};

// Only what is safe in a handler: the signal's number goes down a pipe to the finishing thread.
void on_signal(int sig) {
  const unsigned char byte = static_cast<unsigned char>(sig);
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void finishing_thread() {
  unsigned char byte = 0;
  while (read(signal_pipe[0], &byte, 1) != 1) {
  }
  signal_finish();
  const int sig = byte;
  std::signal(sig, SIG_DFL);
  // To the process, not this thread: a thread that blocks the signal must not hold it up.
  kill(getpid(), sig);
  // Blocked in every thread: end the way the signal would have.
  for (;;) pause();
}

}  // namespace

void exit_bad_setting(const std::string& setting, const std::string& why) {
  std::fprintf(stderr, "lcd-sim: %s: %s\n", setting.c_str(), why.c_str());
  std::_Exit(kExitBadSetting);
}

void finish_at_exit(Finish finish) {
  at_exit_finish = finish;
  std::atexit([] {
    if (!at_exit_finish()) {
      std::fflush(nullptr);
      std::_Exit(kExitOutputFailed);
    }
  });
}

void finish_on_signals(Finish finish) {
  if (signal_finish || pipe2(signal_pipe, O_CLOEXEC) != 0) return;
  signal_finish = finish;
  bool installed = false;
  for (const int sig : kSignals) {
    struct sigaction old{};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action{};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed = sigaction(sig, &action, nullptr) == 0 || installed;
  }
  if (installed) std::thread(finishing_thread).detach();
}

void exit_done(Finish finish) {
  std::fflush(stdout);
  const bool written = finish();
  std::_Exit(written ? kExitDone : kExitOutputFailed);
}

void exit_library_failure(const std::string& message) {
  std::fflush(nullptr);
  std::fputs(message.c_str(), stderr);
  std::_Exit(kExitLibraryFailure);
}

void end_as_killed() { kill(getpid(), SIGTERM); }

}  // namespace lcd_sim
