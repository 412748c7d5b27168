// The examples' command line: none of them takes arguments but --help.
#pragma once

namespace examples {

// What the examples that run until stopped say after their own lines.
constexpr const char* kRunsUntilStopped =
    "Runs until stopped. On the simulator LCD_SIM_SCRIPT=FILE plays touches and\n"
    "LCD_SIM_EXIT_WHEN_DONE=1 ends the run after them (sim/README.md).\n"
    "Exit status: 0; 2 for an argument.\n";

// With no arguments, returns. With -h or --help, prints "usage: NAME", `about` and `tail` on
// standard output and ends the program with status 0; with anything else, says so in one line on
// standard error and ends it with status 2.
void answer_help(int argc, char** argv, const char* name, const char* about, const char* tail = kRunsUntilStopped);

}  // namespace examples
