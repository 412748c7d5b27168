// The command line every gallery shares: `NAME OUTPUT_DIR`, or --help.
#pragma once

#include <filesystem>
#include <string>

namespace canvas_png {

// Reads the arguments of a gallery that writes its pictures into one folder: prints `help` for
// -h/--help, refuses options and anything but one folder (status 2), creates the folder and
// checks that files can be made in it (status 2 with one line otherwise). Returns -1 with `out`
// set when the gallery should go on, or the status to exit with.
// When the gallery goes on, the library's progress lines are left out and its warnings and errors go
// to standard error after the program's name.
int gallery_folder(int argc, char** argv, const char* program, const char* help, std::filesystem::path* out);

// "PROGRAM: wrote WHAT in DIR" on standard output, once the pictures are in place.
void say_written(const char* program, const std::filesystem::path& dir, const std::string& what);

}  // namespace canvas_png
