// The examples' command line: none of them takes arguments but --help.
#pragma once

namespace examples {

// With no arguments, returns. With -h or --help, prints "usage: NAME" and `help` on standard output
// and ends the program with status 0; with anything else, says so in one line on standard error and
// ends it with status 2.
void answer_help(int argc, char** argv, const char* name, const char* help);

}  // namespace examples
