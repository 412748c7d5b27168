/*
 * Takes a gallery program from its raw arguments to a folder it can write into, and reports the
 * result at the end. gallery_folder() comes before any drawing, because it also installs
 * program_sink() for the display library's messages; say_written() comes last.
 */
#include "gallery_folder.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "lcd_message.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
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
  const std::string usage = std::string("usage: ") + program + " OUTPUT_DIR\n" + help;
  const host_io::CommandLine line = host_io::parse_command_line(program, usage.c_str(), argc, argv, {});
  if (line.done()) return line.exit_status;
  if (line.operands.size() != 1) {
    return host_io::usage_error(program, line.operands.empty() ? "no folder given" : "too many arguments");
  }
  *out = line.operands.front();
  std::error_code ec;
  std::filesystem::create_directories(*out, ec);
  std::string why = ec.message();
  // check_writable() runs only when the folder exists or was made, so after a failed
  // create_directories() `why` still holds that error's text.
  if (ec || !host_io::check_writable((*out / "probe.png").string(), &why)) {
    std::fprintf(stderr, "%s: cannot write into %s: %s\n", program, host_io::shown(out->string()).c_str(), why.c_str());
    return 2;
  }
  // The sink gets `program` back as its context pointer and only reads it, so the string must
  // outlive every later library message.
  lcd_set_message_sink(program_sink, const_cast<char*>(program));
  return -1;
}

}  // namespace canvas_png
