#include "gallery_folder.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "lcd_message.h"
#include "message_text.h"
#include "whole_file.h"

namespace canvas_png {
namespace {

void program_sink(int kind, const char* text, void* program) {
  if (kind != LCD_MESSAGE_INFO) std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(program), text);
}

}  // namespace

void say_written(const char* program, const std::filesystem::path& dir, const std::string& what) {
  std::printf("%s: wrote %s in %s\n", program, what.c_str(), host_io::shown(dir.string()).c_str());
}

int gallery_folder(int argc, char** argv, const char* program, const char* help, std::filesystem::path* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::printf("usage: %s OUTPUT_DIR\n%s", program, help);
      return 0;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "%s: unknown option %s (usage: %s OUTPUT_DIR)\n", program, host_io::shown(arg).c_str(),
                   program);
      return 2;
    }
  }
  if (argc != 2) {
    std::fprintf(stderr, "%s: %s (usage: %s OUTPUT_DIR)\n", program,
                 argc < 2 ? "no folder given" : "too many arguments", program);
    return 2;
  }
  *out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(*out, ec);
  std::string why = ec.message();
  if (ec || !host_io::check_writable((*out / "probe.png").string(), &why)) {
    std::fprintf(stderr, "%s: cannot write into %s: %s\n", program, host_io::shown(argv[1]).c_str(), why.c_str());
    return 2;
  }
  lcd_set_message_sink(program_sink, const_cast<char*>(program));
  return -1;
}

}  // namespace canvas_png
