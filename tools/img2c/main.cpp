// img2c: turns a PNG or BMP picture into a C/C++ source of an RGB565 array for Paint_DrawImage.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "image_file.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "rgb565_source.h"
#include "whole_file.h"

namespace {

// Also the status when the output cannot be written after conversion or memory runs out, not just
// for a bad picture.
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage = "usage: img2c [-o OUTPUT] INPUT NAME";

// The recorded command must not carry machine paths, so an absolute path keeps its file name only.
std::string recorded_command(const std::vector<std::string>& args) {
  std::string command = "img2c";
  for (const std::string& arg : args) {
    const std::filesystem::path path(arg);
    command += ' ';
    // For example "-o out/a.cpp /data/a.png up" is recorded as "img2c -o out/a.cpp a.png up":
    // relative arguments stay as typed.
    command += path.is_absolute() ? path.filename().string() : arg;
  }
  return command;
}

// Does the work once main has checked the arguments, and returns the exit status. An empty output
// means standard output; name goes into the source unchanged, so it must already have passed
// array_name_problem.
int convert(const std::string& input, const std::string& name, const std::string& output, const std::string& command) {
  pngio::RgbImage image;
  std::string error;
  if (!img2c::load_image(input, &image, &error)) {
    std::cerr << "img2c: " << host_io::one_line(error) << '\n';
    return kExitBadInput;
  }
  // The empty header makes write_source declare the array itself, and true adds the _width and
  // _height constants along with the <stdint.h> include they need.
  const img2c::SourceOptions options{"tools/img2c", command, "", true};
  std::ostringstream source;
  img2c::write_source(source, options, {{name, image.width, image.height, img2c::rgb565_bytes(image)}});
  const std::string text = std::move(source).str();
  if (output.empty()) {
    // A full count from fwrite only says that the text was accepted into the buffer; a full disk
    // or closed pipe may show up first in fflush, so both must succeed. No "wrote" line follows,
    // since it would end up inside the source.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written) std::cerr << "img2c: cannot write to standard output\n";
    return written ? 0 : kExitBadInput;
  }
  if (!host_io::write_whole_file(output, text, &error)) {
    std::cerr << "img2c: cannot write " << host_io::shown(output) << ": " << error << '\n';
    return kExitBadInput;
  }
  std::cout << "img2c: wrote " << host_io::shown(output) << " (" << name << ", " << image.width << " x "
            << image.height << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Kept as typed, options included, because the recorded command needs them; line.operands holds
  // just INPUT and NAME.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string output;
  const std::string help =
      std::string(kUsage) +
      "\nWrites NAME as a const unsigned char array of two bytes per pixel, low byte first,\n"
      "rows top first, with NAME_width and NAME_height; to standard output without -o.\n"
      "INPUT: a PNG or uncompressed BMP of at most 65535 pixels a side and 4194304 in all.\n"
      "Exit status: 0 written, 1 bad input or not written, 2 usage error or unwritable OUTPUT.\n";
  const host_io::CommandLine line = host_io::parse_command_line("img2c", help.c_str(), argc, argv, {
      {"--output", 'o', true, host_io::text_into(&output)},
  });
  if (line.done()) return line.exit_status;
  const std::vector<std::string>& operands = line.operands;
  if (operands.size() != 2) {
    return host_io::usage_error("img2c", operands.size() < 2 ? "INPUT and NAME are needed" : "too many arguments");
  }
  const std::string& input = operands[0];
  const std::string& name = operands[1];
  // Name and output are both checked before the picture is read, so these mistakes are reported at
  // once and with the usage status rather than after a long conversion.
  if (const std::string why = img2c::array_name_problem(name); !why.empty()) {
    std::cerr << "img2c: '" << host_io::shown(name) << "' " << why << '\n';
    return kExitUsage;
  }
  std::string error;
  if (!output.empty() && !host_io::check_writable(output, &error)) {
    std::cerr << "img2c: cannot write " << host_io::shown(output) << ": " << error << '\n';
    return kExitUsage;
  }
  // At the limit of 4194304 pixels the source takes five characters for each of 8388608 bytes,
  // about 42 MB held in memory beside the picture, so a failed allocation is reported here instead
  // of ending the program with an uncaught exception.
  try {
    return convert(input, name, output, recorded_command(args));
  } catch (const std::bad_alloc&) {
    std::cerr << "img2c: out of memory converting " << host_io::shown(input) << '\n';
    return kExitBadInput;
  }
}
