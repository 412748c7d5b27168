// Writing RGB565 pictures as C/C++ sources of byte arrays in the layout Paint_DrawImage reads.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pngio.h"

namespace img2c {

// Two bytes per pixel, low byte of the RGB565 value first, rows top first with nothing between.
std::vector<uint8_t> rgb565_bytes(const pngio::RgbImage& image);

struct NamedImage {
  std::string name;  // the array's C identifier
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // from rgb565_bytes
};

struct SourceOptions {
  std::string generator;  // "tools/<dir>", named in the first line
  std::string command;    // the command that regenerates the file, relative paths only
  // When set, the file includes this header for the array declarations; otherwise it declares
  // the arrays itself.
  std::string header;
  // Adds <name>_width and <name>_height constants of type uint16_t beside each array.
  bool size_constants = true;
};

// Array names longer than this are refused; compilers take them, but no one types them.
inline constexpr size_t kMaxNameBytes = 200;

// Empty when `name` can name an array in the source (a C identifier, not reserved for the
// implementation, not a C or C++ keyword, not a name <stdint.h> defines, at most kMaxNameBytes
// long); otherwise why not, to follow the name in a message.
std::string array_name_problem(const std::string& name);

// Writes one source holding `images`, readable as C and as C++ (extern "C" linkage).
void write_source(std::ostream& out, const SourceOptions& options, const std::vector<NamedImage>& images);

}  // namespace img2c
