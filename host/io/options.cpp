/*
 * Walks the arguments once from left to right and sorts each into an operand or an option, whose
 * value goes to that option's take callback. The callback stores the value and answers with an
 * empty string, or returns a complaint that ends the walk as a usage error; targets written before
 * that keep their new values. The callback factories capture the caller's pointers, so the targets
 * must outlive the option list.
 */
#include "options.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "message_text.h"
#include "program_run.h"
#include "strict_number.h"

namespace host_io {
namespace {

const OptionSpec* long_option(const std::vector<OptionSpec>& options, std::string_view name) {
  for (const OptionSpec& o : options) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

const OptionSpec* short_option(const std::vector<OptionSpec>& options, char name) {
  for (const OptionSpec& o : options) {
    if (o.short_name != 0 && o.short_name == name) return &o;
  }
  return nullptr;
}

}  // namespace

CommandLine parse_command_line(const char* program, const char* help, int argc, char** argv,
                               const std::vector<OptionSpec>& options) {
  CommandLine line;
  const auto usage = [&](const std::string& message) {
    line.exit_status = usage_error(program, message);
    return line;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(help, stdout);
      line.exit_status = 0;
      return line;
    }
    if (arg == "--") {
      // The "--" itself is dropped, and what follows is not looked at again, so even "-h" becomes
      // an operand here.
      line.operands.insert(line.operands.end(), argv + i + 1, argv + argc);
      break;
    }
    // "-" is standard input, and "-3" a negative number unless an option is called -3.
    const bool negative_number = arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1])) &&
                                 short_option(options, arg[1]) == nullptr;
    if (arg.size() < 2 || arg[0] != '-' || negative_number) {
      line.operands.push_back(arg);
      continue;
    }
    const bool is_long = arg[1] == '-';
    // Only the first '=' splits: "--name=a=b" gives the value "a=b". Without one, equals is npos
    // and substr keeps the whole argument as the name.
    const size_t equals = is_long ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, is_long ? equals : 2);
    const OptionSpec* option = is_long ? long_option(options, name) : short_option(options, arg[1]);
    if (option == nullptr) return usage("unknown option " + quoted(name));
    // The option as the user wrote it, for the messages.
    const std::string said = is_long ? name : arg.substr(0, 2);
    std::string value;
    if (is_long && equals != std::string::npos) {
      if (!option->takes_value) return usage(said + " takes no value");
      value = arg.substr(equals + 1);
    } else if (!is_long && arg.size() > 2) {
      // Short flags cannot be bundled: "-ab" is refused as a whole when -a takes no value.
      if (!option->takes_value) return usage("unknown option " + quoted(arg));
      value = arg.substr(2);
    } else if (option->takes_value) {
      if (i + 1 == argc) return usage(said + " needs a value");
      // The next argument is the value whatever it looks like, "--" and "-h" included; stepping i
      // keeps it from being read again.
      value = argv[++i];
    }
    std::string complaint = option->take(value);
    if (!complaint.empty()) return usage(complaint.insert(0, said + " "));
  }
  return line;
}

std::string takes(const std::string& what, const std::string& value) { return "takes " + what + ", not " + quoted(value); }

TakeValue set_flag(bool* target) {
  return [target](const std::string&) {
    *target = true;
    return std::string();
  };
}

TakeValue text_into(std::string* target) {
  return [target](const std::string& value) {
    if (value.empty()) return takes("a value that is not empty", value);
    *target = value;
    return std::string();
  };
}

TakeValue whole_into(int* target, int min, int max, const std::string& what) {
  return [=](const std::string& value) {
    // The int overload checks the range and writes the target only on success, so a refused value
    // leaves the earlier setting in place.
    if (parse_whole(value, min, max, target)) return std::string();
    return takes(what + " from " + std::to_string(min) + " to " + std::to_string(max), value);
  };
}

}  // namespace host_io
