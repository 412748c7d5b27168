#include "rgb565_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "lcd_colour.h"

namespace img2c {
namespace {

// Sixteen bytes a line keeps the file compact and quick to compile.
constexpr size_t kBytesPerLine = 16;

// Keywords and alternative tokens of C23 and C++20, which cannot name an array in either, and
// `main`, which a C++ program may not declare as a variable.
constexpr std::string_view kTakenNames[] = {
    "alignas",   "alignof",      "and",          "and_eq",    "asm",          "auto",          "bitand",
    "bitor",     "bool",         "break",        "case",      "catch",        "char",          "char16_t",
    "char32_t",  "char8_t",      "class",        "co_await",  "co_return",    "co_yield",      "compl",
    "concept",   "const",        "const_cast",   "consteval", "constexpr",    "constinit",     "continue",
    "decltype",  "default",      "delete",       "do",        "double",       "dynamic_cast",  "else",
    "enum",      "explicit",     "export",       "extern",    "false",        "float",         "for",
    "friend",    "goto",         "if",           "inline",    "int",          "long",          "main",
    "mutable",   "namespace",    "new",          "noexcept",  "not",          "not_eq",        "nullptr",
    "operator",  "or",           "or_eq",        "private",   "protected",    "public",        "register",
    "reinterpret_cast",          "requires",     "restrict",  "return",       "short",         "signed",
    "sizeof",    "static",       "static_assert",            "static_cast",  "struct",        "switch",
    "template",  "this",         "thread_local", "throw",     "true",         "try",           "typedef",
    "typeid",    "typename",     "typeof",       "typeof_unqual",            "union",         "unsigned",
    "using",     "virtual",      "void",         "volatile",  "wchar_t",      "while",         "xor",
    "xor_eq",
};

// The words joined, for the names below.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out.append(part);
  return out;
}

// What <stdint.h>, which the source includes, defines: its types and its limit and constant macros.
bool defined_by_stdint(const std::string& name) {
  static const std::set<std::string> names = [] {
    constexpr std::string_view kWidths[] = {"8", "16", "32", "64"};
    std::set<std::string> all;
    std::vector<std::string> limited = {"PTRDIFF", "SIG_ATOMIC", "SIZE", "WCHAR", "WINT"};
    for (const auto& [type, macro] : {std::pair<std::string_view, std::string_view>{"int", "INT"}, {"uint", "UINT"}}) {
      for (const std::string_view n : kWidths) {
        for (const auto& [kind, kind_macro] :
             {std::pair<std::string_view, std::string_view>{"", ""}, {"_least", "_LEAST"}, {"_fast", "_FAST"}}) {
          all.insert(joined({type, kind, n, "_t"}));
          limited.push_back(joined({macro, kind_macro, n}));
        }
        all.insert(joined({macro, n, "_C"}));
      }
      all.insert(joined({type, "ptr_t"}));
      all.insert(joined({type, "max_t"}));
      all.insert(joined({macro, "MAX_C"}));
      limited.push_back(joined({macro, "PTR"}));
      limited.push_back(joined({macro, "MAX"}));
    }
    for (const std::string& stem : limited) {
      for (const std::string_view end : {"_MAX", "_MIN", "_WIDTH"}) all.insert(joined({stem, end}));
    }
    return all;
  }();
  return names.count(name) != 0;
}

}  // namespace

std::vector<uint8_t> rgb565_bytes(const pngio::RgbImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.rgb.size() / 3 * 2);
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    const uint16_t c = lcd_rgb565(image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]);
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

std::string array_name_problem(const std::string& name) {
  if (name.size() > kMaxNameBytes) return "is longer than " + std::to_string(kMaxNameBytes) + " characters";
  const bool identifier = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                          std::all_of(name.begin(), name.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                          });
  if (!identifier) return "is not a C identifier";
  if (name[0] == '_' && name.size() > 1 && (name[1] == '_' || std::isupper(static_cast<unsigned char>(name[1])))) {
    return "is reserved for the compiler (it starts with __ or _ and a capital)";
  }
  if (std::find(std::begin(kTakenNames), std::end(kTakenNames), name) != std::end(kTakenNames)) {
    return "is a C or C++ keyword";
  }
  if (defined_by_stdint(name)) return "is already defined by <stdint.h>";
  return "";
}

void write_source(std::ostream& out, const SourceOptions& options, const std::vector<NamedImage>& images) {
  out << "// generated by " << options.generator << "; command: " << options.command << "; do not edit\n";
  for (const NamedImage& image : images) {
    out << "// " << image.name << ": " << image.width << " x " << image.height
        << " pixels, RGB565, two bytes per pixel (low byte first), rows top first\n";
  }
  if (!options.header.empty()) out << "#include \"" << options.header << "\"\n";
  if (options.size_constants) out << "#include <stdint.h>\n";
  out << "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
  for (const NamedImage& image : images) {
    out << '\n';
    if (options.size_constants) {
      out << "extern const uint16_t " << image.name << "_width;\n"
          << "extern const uint16_t " << image.name << "_height;\n"
          << "const uint16_t " << image.name << "_width = " << image.width << ";\n"
          << "const uint16_t " << image.name << "_height = " << image.height << ";\n";
    }
    if (options.header.empty()) out << "extern const unsigned char " << image.name << "[];\n";
    out << "const unsigned char " << image.name << '[' << image.bytes.size() << "] = {\n";
    char hex[8];
    for (size_t i = 0; i < image.bytes.size(); ++i) {
      std::snprintf(hex, sizeof hex, "0x%02X,", image.bytes[i]);
      out << hex;
      if (i % kBytesPerLine == kBytesPerLine - 1 || i + 1 == image.bytes.size()) out << '\n';
    }
    out << "};\n";
  }
  out << "\n#ifdef __cplusplus\n}\n#endif\n";
}

}  // namespace img2c
