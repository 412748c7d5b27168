/*
 * Screens the command line before callers set up the board, exiting on any argument.
 */
#include "help.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace examples {

void answer_help(int argc, char** argv, const char* name, const char* about, const char* tail) {
  if (argc < 2) return;
  const std::string_view arg = argv[1];
  // argc must be exactly 2: `--help x` makes it 3 and exits with status 2.
  if (argc == 2 && (arg == "-h" || arg == "--help")) {
    std::printf("usage: %s\n%s%s", name, about, tail);
    std::exit(0);
  }
  std::fprintf(stderr, "%s: takes no arguments, got '%s' (%s --help)\n", name, argv[1], name);
  std::exit(2);
}

}  // namespace examples
