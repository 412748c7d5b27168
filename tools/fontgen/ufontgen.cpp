// Makes Unicode fonts (lib/text/ufont.h) from any TrueType or OpenType file with FreeType: any
// pixel size, 1, 2 or 4 bits per pixel, for ranges of code points, named sets or the characters of
// a text file. The same input always gives the same source, byte for byte.
//
// usage: lcd_ufontgen --font FILE [--face N] --size PX --bpp 1|2|4 --name NAME [--out FILE.cpp]
//                     [--ranges 0x20-0x7E,0xB0,...] [--set ascii|latin1|status|gb2312]... [--text FILE]...
//        lcd_ufontgen --shipped DIR --registry FILE --sans FILE --cjk FILE     (the fonts of lib/text/fonts)
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_file.h"
#include "freetype_faces.h"
#include "message_text.h"
#include "options.h"
#include "strict_number.h"
#include "ufont.h"
#include "whole_file.h"

namespace {

constexpr const char* kUsage =
    "usage: lcd_ufontgen --font FILE [--face N] --size PX --bpp 1|2|4 --name NAME [--out FILE.cpp]\n"
    "                    [--ranges FIRST[-LAST],...] [--set ascii|latin1|status|gb2312]... [--text FILE]...\n"
    "       lcd_ufontgen --shipped DIR --registry FILE --sans FILE --cjk FILE\n";

constexpr const char* kShippedCommand = "cmake --build build --target fonts_regenerate";

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// A command line that asks for nothing sensible: exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int parse_int(const std::string& option, const std::string& value) {
  int v = 0;
  if (!host_io::parse_whole(value, 0, 65535, &v)) {
    throw UsageError(option + " takes a whole number from 0 to 65535, not " + host_io::quoted(value));
  }
  return v;
}

// ---- What to make ------------------------------------------------------------------------------

struct Job {
  std::string font_file, description, name, out;
  std::string licence = "the source font's licence, which this file keeps";
  int face = 0, size = 0, bpp = 0;
  std::set<uint32_t> code_points;
  std::string command;  // how it is made, for the generated file's first line
};

void add_range(std::set<uint32_t>& cps, uint32_t first, uint32_t last) {
  for (uint32_t cp = first; cp <= last; ++cp) cps.insert(cp);
}

// Two-byte GB2312 (EUC-CN rows 0xA1-0xF7, cells 0xA1-0xFE) as Unicode, through iconv.
void add_gb2312(std::set<uint32_t>& cps) {
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) fail("iconv cannot convert GB2312");
  for (unsigned row = 0xA1; row <= 0xF7; ++row)
    for (unsigned cell = 0xA1; cell <= 0xFE; ++cell) {
      char in[2] = {static_cast<char>(row), static_cast<char>(cell)};
      unsigned char out[8] = {};
      char* ip = in;
      char* op = reinterpret_cast<char*>(out);
      size_t il = sizeof in, ol = sizeof out;
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 && ol == 4)
        cps.insert(static_cast<uint32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24));
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  iconv_close(cd);
}

// The symbols a status screen needs beyond Latin-1: arrows, a few box-drawing and block
// characters, marks and U+FFFD, the stand-in for invalid text.
constexpr uint32_t kStatus[] = {
    0x2022, 0x2026, 0x2030, 0x20AC, 0x2103, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2194, 0x2195,
    0x21BA, 0x21BB, 0x21D0, 0x21D2, 0x2212, 0x2248, 0x2260, 0x2264, 0x2265, 0x221E, 0x2500, 0x2502,
    0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2550, 0x2551, 0x2580,
    0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x25A0, 0x25A1, 0x25B2, 0x25B6, 0x25BC,
    0x25C0, 0x25CB, 0x25CF, 0x2600, 0x2601, 0x2713, 0x2717, 0xFFFD,
};

void add_set(std::set<uint32_t>& cps, const std::string& name) {
  if (name == "ascii") {
    add_range(cps, 0x20, 0x7E);
  } else if (name == "latin1") {
    add_range(cps, 0x20, 0x7E);
    add_range(cps, 0xA0, 0xFF);
  } else if (name == "status") {
    cps.insert(std::begin(kStatus), std::end(kStatus));
  } else if (name == "gb2312") {
    add_gb2312(cps);
  } else {
    throw UsageError("--set " + host_io::takes("ascii, latin1, status or gb2312", name));
  }
}

// A code point up to U+10FFFF, in decimal, 0x hexadecimal or 0 octal; nullopt for anything else.
std::optional<uint32_t> parse_code(const std::string& s) {
  size_t used = 0;
  unsigned long v = 0;
  try {
    v = std::stoul(s, &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != s.size() || v > 0x10FFFF) return std::nullopt;
  return static_cast<uint32_t>(v);
}

void add_ranges(std::set<uint32_t>& cps, const std::string& list) {
  const auto bad = [&] { return UsageError("--ranges " + host_io::takes("FIRST[-LAST],... of code points up to 0x10FFFF", list)); };
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const size_t dash = item.find('-');
    const std::optional<uint32_t> first = parse_code(item.substr(0, dash));
    const std::optional<uint32_t> last = dash == std::string::npos ? first : parse_code(item.substr(dash + 1));
    if (!first || !last || *last < *first) throw bad();
    add_range(cps, *first, *last);
  }
}

// Every character of a UTF-8 text file but the controls, so a program ships only what it shows.
void add_text(std::set<uint32_t>& cps, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t cp = 0;
  const char* p = text.c_str();
  while (const size_t n = lcd_utf8_decode(p, &cp)) {
    if (cp >= 0x20 && cp != 0x7F) cps.insert(cp);
    p += n;
  }
}

// ---- The source --------------------------------------------------------------------------------

// Bytes as a string literal: printable characters as they are, the others as three-digit octal
// escapes (which never swallow a following digit), so the data stays compact and compiles fast.
void emit_bytes(std::ostream& o, const std::vector<uint8_t>& bytes) {
  std::string line;
  for (uint8_t b : bytes) {
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      line += static_cast<char>(b);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      line += esc;
    }
    if (line.size() >= 100) {
      o << "    \"" << line << "\"\n";
      line.clear();
    }
  }
  if (!line.empty() || bytes.empty()) o << "    \"" << line << "\"\n";
}

// The tables of a loaded font as the vectors the source is written from.
template <class T>
std::vector<T> table(const T *data, size_t count) {
  return data == nullptr ? std::vector<T>{} : std::vector<T>(data, data + count);
}

// The presence masks: what ufont_bytes counts beyond the other tables.
std::vector<uint8_t> mask_bytes(const uFONT &font, size_t bitmap_bytes) {
  const size_t others = font.range_count * sizeof(uFONT_RANGE) + (font.glyph_count + 1) * sizeof(uint32_t) +
                        font.metrics_count * sizeof(uFONT_METRICS) + bitmap_bytes;
  return table(font.masks, ufont_bytes(&font) - others);
}

std::string generate(const Job& job, FreeType& ft) {
  const std::vector<uint32_t> wanted(job.code_points.begin(), job.code_points.end());
  char reason[256];
  uFONT* loaded = lcd_font_load_file(job.font_file.c_str(), job.face, job.size, job.bpp, wanted.data(), wanted.size(),
                                     job.name.c_str(), reason, sizeof reason);
  if (loaded == nullptr) fail(job.font_file + ": " + reason);
  const uFONT font = *loaded;
  const std::vector<uFONT_RANGE> ranges = table(font.ranges, font.range_count);
  const std::vector<uint32_t> words = table(font.glyphs, font.glyph_count + 1);
  const std::vector<uFONT_METRICS> metrics = table(font.metrics, font.metrics_count);
  const std::vector<uint8_t> bitmaps = table(font.bitmaps, words.back() >> 10);
  const std::vector<uint8_t> masks = mask_bytes(font, bitmaps.size());
  const unsigned glyph_count = font.glyph_count, line_height = font.line_height, ascent = font.ascent;
  for (uint32_t cp : wanted)
    if (ufont_find(&font, cp) < 0) std::fprintf(stderr, "note: %s has no glyph for U+%04X\n", job.name.c_str(), cp);
  lcd_font_free(loaded);
  FT_Face face = ft.face(job.font_file, job.face);

  std::ostringstream o;
  o << "// generated by tools/fontgen from " << job.description << "; command: " << job.command << "; do not edit\n"
    << "// Source: " << copyright_notice(face) << " Licence: " << job.licence << ".\n"
    << "// " << glyph_count << " glyphs at " << job.size << " pixels, " << job.bpp << " bit"
    << (job.bpp == 1 ? "" : "s") << " a pixel, in " << ranges.size() << " ranges; " << metrics.size()
    << " distinct metrics; " << bitmaps.size() << " bytes of bitmaps.\n"
    << "#include \"ufont.h\"\n\n"
    << "// The bitmaps are one string literal, compact and quick to compile; GCC and Clang take literals of\n"
    << "// any length, longer than the 65536 characters the standard asks every compiler to accept.\n"
    << "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\nnamespace {\n\n";
  o << "const uFONT_RANGE kRanges[] = {\n";
  for (const uFONT_RANGE& r : ranges) {
    char line[96];
    if (r.mask == UFONT_DENSE)
      std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X, %u, UFONT_DENSE},\n", r.first, r.last, r.glyph);
    else
      std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X, %u, %u},\n", r.first, r.last, r.glyph, r.mask);
    o << line;
  }
  o << "};\n\n";
  if (!masks.empty()) {
    o << "const uint8_t kMasks[] =\n";
    emit_bytes(o, masks);
    o << ";\n\n";
  }
  o << "const uint32_t kGlyphs[] = {";
  for (size_t i = 0; i < words.size(); ++i) o << (i % 10 ? " " : "\n    ") << words[i] << ",";
  o << "\n};\n\nconst uFONT_METRICS kMetrics[] = {";
  for (size_t i = 0; i < metrics.size(); ++i) {
    const uFONT_METRICS& m = metrics[i];
    o << (i % 6 ? " " : "\n    ") << "{" << +m.advance << ", " << +m.width << ", " << +m.height << ", " << +m.left
      << ", " << +m.top << "},";
  }
  o << "\n};\n\nconst uint8_t kBitmaps[] =\n";
  emit_bytes(o, bitmaps);
  o << ";\n\n}  // namespace\n\n";
  o << "extern \"C\" const uFONT " << job.name << " = {kRanges, " << ranges.size() << ", "
    << (masks.empty() ? "nullptr" : "kMasks") << ", kGlyphs, " << glyph_count << ", kMetrics, " << metrics.size()
    << ", kBitmaps, " << job.bpp << ", " << line_height << ", " << ascent << ", nullptr, \"" << job.name
    << "\"};\n";
  return o.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::string why;
  if (!host_io::write_whole_file(path, text, &why)) fail("cannot write " + path + ": " + why);
}

// The fonts of lib/text/fonts into `dir`, one job a row of `registry` (lib/text/fonts/registry.tsv,
// whose first lines say the fields); `sources` gives the font file for each source name.
std::vector<Job> shipped(const std::string& dir, const std::string& registry,
                         const std::map<std::string, std::string>& sources) {
  std::ifstream in(registry);
  if (!in) fail("cannot read " + registry);
  std::vector<Job> jobs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() != 10) {
      std::string why = registry + ": a row needs 10 tab-separated fields: ";
      fail(why += line);
    }
    const auto source = sources.find(f[2]);
    if (source == sources.end()) fail(registry + ": no font file given for source " + f[2]);
    Job j;
    j.name = f[1];
    j.out = dir + "/font_" + f[0] + ".cpp";
    j.font_file = source->second;
    j.face = parse_int("face", f[3]);
    j.size = parse_int("size", f[4]);
    j.bpp = parse_int("bpp", f[5]);
    std::istringstream sets(f[6]);
    for (std::string set; std::getline(sets, set, ',');) add_set(j.code_points, set);
    j.description = f[8];
    j.licence = f[9];
    j.command = kShippedCommand;
    jobs.push_back(j);
  }
  return jobs;
}

std::vector<Job> parse(int argc, char** argv) {
  std::map<std::string, std::string> one;
  Job job;
  std::string command = "lcd_ufontgen";
  std::vector<host_io::OptionSpec> specs;
  for (const char* option : {"--shipped", "--registry", "--sans", "--cjk", "--font", "--face", "--size", "--bpp",
                             "--name", "--out", "--set", "--ranges", "--text"}) {
    const std::string name = option;
    specs.push_back({option, 0, true, [&, name](const std::string& value) {
                       if (name == "--set") {
                         add_set(job.code_points, value);
                       } else if (name == "--ranges") {
                         add_ranges(job.code_points, value);
                       } else if (name == "--text") {
                         add_text(job.code_points, value);
                       } else {
                         one[name] = value;
                       }
                       if (name != "--out" && name != "--shipped") command.append(" ").append(name).append(" ").append(value);
                       return std::string();
                     }});
  }
  const host_io::CommandLine line = host_io::parse_command_line("lcd_ufontgen", kUsage, argc, argv, specs);
  if (line.done()) std::exit(line.exit_status);
  if (!line.operands.empty()) throw UsageError("unexpected argument " + host_io::quoted(line.operands.front()));
  if (one.count("--shipped")) {
    if (!one.count("--registry") || !one.count("--sans") || !one.count("--cjk")) {
      throw UsageError("--shipped needs --registry, --sans and --cjk");
    }
    return shipped(one["--shipped"], one["--registry"], {{"sans", one["--sans"]}, {"cjk", one["--cjk"]}});
  }
  for (const char* needed : {"--font", "--size", "--bpp", "--name"})
    if (!one.count(needed)) throw UsageError(std::string("missing option ") + needed);
  job.font_file = one["--font"];
  job.description = job.font_file.substr(job.font_file.find_last_of('/') + 1);
  job.name = one["--name"];
  job.out = one.count("--out") ? one["--out"] : job.name + ".cpp";
  job.face = one.count("--face") ? parse_int("--face", one["--face"]) : 0;
  job.size = parse_int("--size", one["--size"]);
  job.bpp = parse_int("--bpp", one["--bpp"]);
  if (job.bpp != 1 && job.bpp != 2 && job.bpp != 4) throw UsageError("--bpp " + host_io::takes("1, 2 or 4", one["--bpp"]));
  if (job.size < 1 || job.size > 255) throw UsageError("--size " + host_io::takes("1 to 255 pixels", one["--size"]));
  if (job.code_points.empty()) throw UsageError("no code points: give --ranges, --set or --text");
  job.command = command;
  return {job};
}

}  // namespace

// Exit status: 0 written, 1 a font could not be read, rendered or written, 2 a usage error.
int main(int argc, char** argv) {
  std::vector<Job> jobs;
  try {
    jobs = parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lcd_ufontgen: %s (see --help)\n", host_io::shown(e.what()).c_str());
    return dynamic_cast<const UsageError*>(&e) != nullptr || argc < 2 ? 2 : 1;
  }
  try {
    FreeType ft;
    for (const Job& job : jobs) {
      write_file(job.out, generate(job, ft));
      std::printf("lcd_ufontgen: wrote %s (%s)\n", host_io::shown(job.out).c_str(), job.name.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lcd_ufontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
