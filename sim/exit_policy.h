// How a simulated run ends the process, in one place: a malformed setting ends it at once with status
// 2 and a line naming the setting; a finished demonstration ends it with status 0 (1 when an output
// could not be written); a board wiringPi cannot serve with status 1; SIGINT and SIGTERM (a closed
// window is one) write the outputs and then end it as the signal would; on a normal exit the
// outputs are written too, once.
#pragma once

#include <string>

namespace lcd_sim {

constexpr int kExitDone = 0;
constexpr int kExitOutputFailed = 1;
constexpr int kExitBadSetting = 2;
constexpr int kExitLibraryFailure = 1;

// Writes the outputs; false when one of them could not be written (already said on standard error).
using Finish = bool (*)();

// "lcd-sim: <setting>: <why>" on standard error, then status 2. A simulation that went on with a
// hardware description it could not take would mislead.
[[noreturn]] void exit_bad_setting(const std::string& setting, const std::string& why);

// Runs `finish` when the process exits normally; when it fails, the status becomes 1.
void finish_at_exit(Finish finish);

// On SIGINT and SIGTERM, unless the program has its own handling of them: `finish` runs (on a thread
// of its own, not in the handler), then the signal's default action ends the process, so that a
// parent sees the signal. A program that handles them later replaces this, as on the board.
void finish_on_signals(Finish finish);

// The script is played and the program had its time to show it: the program's output is flushed,
// `finish` writes the outputs, and the process ends with status 0 (1 if an output failed) without
// running the program's own exit handlers, as a power-off would.
[[noreturn]] void exit_done(Finish finish);

// wiringPi's end of a program it cannot serve: its message on standard error and status 1. The
// simulator's lock is held here, so the outputs are not written (the caller puts the trace in place)
// and, unlike the library's exit(), the program's own exit handlers do not run; its output is
// flushed.
[[noreturn]] void exit_library_failure(const std::string& message);

// The window was closed, which is pulling the plug: the process is sent SIGTERM, as a kill would
// send it, so a program that handles the signal ends as it would then.
void end_as_killed();

}  // namespace lcd_sim
