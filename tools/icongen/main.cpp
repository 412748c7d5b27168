// lcd_icongen: draws the six gesture buttons and writes them as examples/image.cpp.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "artwork.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "rgb565_source.h"
#include "whole_file.h"

namespace {

constexpr const char* kUsage = "usage: lcd_icongen [-o OUTPUT] [--png DIR]";
constexpr const char* kHelp =
    "Writes the source to OUTPUT (standard output without -o); with --png also each\n"
    "button as DIR/<name>.png. Exit status: 0 written, 1 not written, 2 usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string output, png_dir;
  const std::string help = std::string(kUsage) + "\n" + kHelp;
  const host_io::CommandLine line = host_io::parse_command_line("lcd_icongen", help.c_str(), argc, argv, {
      {"--output", 'o', true, host_io::text_into(&output)},
      {"--png", 0, true, host_io::text_into(&png_dir)},
  });
  if (line.done()) return line.exit_status;
  if (!line.operands.empty()) {
    return host_io::usage_error("lcd_icongen", "unexpected argument " + host_io::quoted(line.operands.front()));
  }

  // All six pictures are collected before any source text is made, in the order of kIcons, which
  // becomes the order of the arrays. Each holds 150 * 150 * 2 = 45000 bytes.
  std::vector<img2c::NamedImage> images;
  for (const icongen::IconEntry& entry : icongen::kIcons) {
    const pngio::RgbImage image = icongen::draw_icon(entry.icon);
    std::string error;
    // PNGs are written as the loop goes, so a failure at the third icon leaves two PNGs behind and
    // no source. An empty png_dir means none are wanted.
    if (!png_dir.empty() && !pngio::write_png(png_dir + "/" + entry.name + ".png", image, &error)) {
      std::cerr << "lcd_icongen: " << host_io::one_line(error) << '\n';
      return 1;
    }
    images.push_back({entry.name, image.width, image.height, img2c::rgb565_bytes(image)});
  }

  // The file names the command run from the top of the tree, wherever this run writes to.
  const img2c::SourceOptions options{"tools/icongen", "lcd_icongen -o examples/image.cpp", "image.h", false};
  std::ostringstream source;
  img2c::write_source(source, options, images);
  if (output.empty()) {
    // The source itself goes to standard output here, so no "wrote" message may be mixed into it.
    // The flush comes before the stream is tested, because a failed write of buffered text shows
    // only then.
    std::cout << source.str() << std::flush;
    return std::cout ? 0 : 1;
  }
  std::string error;
  if (!host_io::write_whole_file(output, source.str(), &error)) {
    std::cerr << "lcd_icongen: cannot write " << host_io::shown(output) << ": " << error << '\n';
    return 1;
  }
  std::cout << "lcd_icongen: wrote " << host_io::shown(output)
            << (png_dir.empty() ? "" : " and a PNG of each icon in " + host_io::shown(png_dir)) << '\n';
  return 0;
}
