// img2c: turns a PNG or BMP picture into a C/C++ source of an RGB565 array for Paint_DrawImage.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "image_file.h"
#include "rgb565_source.h"

namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr const char* kUsage = "usage: img2c [-o OUTPUT] INPUT NAME\n";

// The recorded command must not carry machine paths, so an absolute path keeps its file name only.
std::string recorded_command(const std::vector<std::string>& args) {
  std::string command = "img2c";
  for (const std::string& arg : args) {
    const std::filesystem::path path(arg);
    command += ' ';
    command += path.is_absolute() ? path.filename().string() : arg;
  }
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string output;
  std::vector<std::string> operands;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-h" || args[i] == "--help") {
      std::cout << kUsage
                << "Writes NAME as a const unsigned char array of two bytes per pixel, low byte first,\n"
                   "rows top first, with NAME_width and NAME_height; to standard output without -o.\n";
      return 0;
    }
    if (args[i] == "-o") {
      if (i + 1 == args.size()) {
        std::cerr << "img2c: -o needs a file name\n" << kUsage;
        return kExitUsage;
      }
      output = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      std::cerr << "img2c: unknown option " << args[i] << '\n' << kUsage;
      return kExitUsage;
    } else {
      operands.push_back(args[i]);
    }
  }
  if (operands.size() != 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  const std::string& input = operands[0];
  const std::string& name = operands[1];
  if (!img2c::is_c_identifier(name)) {
    std::cerr << "img2c: '" << name << "' is not a C identifier\n";
    return kExitUsage;
  }

  pngio::RgbImage image;
  std::string error;
  if (!img2c::load_image(input, &image, &error)) {
    std::cerr << "img2c: " << error << '\n';
    return kExitBadInput;
  }
  const img2c::SourceOptions options{"tools/img2c", recorded_command(args), "", true};
  std::ostringstream source;
  img2c::write_source(source, options, {{name, image.width, image.height, img2c::rgb565_bytes(image)}});

  if (output.empty()) {
    std::cout << source.str();
    return std::cout ? 0 : kExitBadInput;
  }
  std::ofstream out(output, std::ios::binary);
  out << source.str();
  out.close();
  if (!out) {
    std::cerr << "img2c: cannot write " << output << '\n';
    return kExitBadInput;
  }
  return 0;
}
