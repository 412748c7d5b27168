// Command lines as every program and tool of ours reads them, in getopt_long's way: "--name value"
// and "--name=value", "-x value" and "-xvalue" for a short name, flags alone, "--" before operands
// that begin with '-', operands anywhere else ("-" and negative numbers such as "-3" among them). "-h" and "--help" print the help and end the run
// with status 0; anything else wrong is one line, "<program>: <what> (see --help)", and status 2:
//   unknown option '--bogus'
//   --interval needs a value
//   --fill takes no value
//   --interval takes whole seconds from 1 to 2678400, not '0'
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host_io {

// Takes an option's value ("" for a flag); returns "" when it is taken, else what is wrong with it,
// said after the option's name: takes("whole seconds from 1 to 2678400", value) as a rule.
using TakeValue = std::function<std::string(const std::string& value)>;

struct OptionSpec {
  const char* name;   // with its dashes: "--interval"
  char short_name;    // 'o' for "-o", or 0
  bool takes_value;
  TakeValue take;
};

struct CommandLine {
  int exit_status = -1;  // -1: go on; 0: the help was printed; 2: a usage error was said
  std::vector<std::string> operands;
  bool done() const { return exit_status >= 0; }
};

// Reads argv[1..argc) against `options`; `help` goes to standard output on -h or --help.
CommandLine parse_command_line(const char* program, const char* help, int argc, char** argv,
                               const std::vector<OptionSpec>& options);

// "takes <what>, not '<value>'": the bad-value complaint.
std::string takes(const std::string& what, const std::string& value);

// A flag that sets *target.
TakeValue set_flag(bool* target);
// Any text (not empty) into *target.
TakeValue text_into(std::string* target);
// A whole number from min to max into *target; a bad value is "<what> from <min> to <max>".
TakeValue whole_into(int* target, int min, int max, const std::string& what = "a whole number");

}  // namespace host_io
