// Generates the bitmap font sources of lib/Fonts: outline fonts rasterised with FreeType, plus
// hand-drawn row art (art/*.txt) for the glyphs a rasteriser cannot make legible at tiny sizes.
//
// usage: lcd_fontgen --out DIR --art DIR --mono-bold FILE --sans FILE --cjk FILE
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "freetype_faces.h"
#include "message_text.h"
#include "options.h"
#include "program_run.h"
#include "strict_number.h"
#include "whole_file.h"

namespace {

constexpr const char* kCommand = "cmake --build build --target fonts_regenerate";

constexpr const char* kOfl = "SIL Open Font License 1.1 (LICENSES/OFL-1.1.txt)";
constexpr const char* kVera = "Bitstream Vera licence, DejaVu changes in the public domain (LICENSES/Bitstream-Vera.txt)";

// Grey level (0-255) from which an anti-aliased pixel counts as ink.
constexpr int kInk = 128;

// One glyph cell: `w` x `h` pixels, row-major, 1 = ink.
struct Cell {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> ink;
  Cell(int width, int height) : w(width), h(height), ink(static_cast<size_t>(width * height), 0) {}
  uint8_t& at(int x, int y) { return ink[static_cast<size_t>(y * w + x)]; }
  uint8_t at(int x, int y) const { return ink[static_cast<size_t>(y * w + x)]; }
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::string unicode(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// How an outline font becomes cells of one size.
struct Raster {
  const std::string* file;  // font file
  int em_x;                 // horizontal pixels per em
  int em_y;                 // vertical pixels per em
  int baseline;             // cell row just below the baseline (rows above it hold the glyph body)
  int face_index = 0;       // face within the file (a collection holds several)
  bool mono = false;        // hint and render for one-bit pixels (crisper small ideographs than a threshold)
  // Outline hinting: full hinting keeps the small Courier shapes open; light hinting keeps the
  // large sizes' round letters on the baseline.
  FT_Int32 hinting = FT_LOAD_TARGET_NORMAL;
  int keep_right = 0;       // columns at the right of the cell that stay blank
  const char* licence = kOfl;  // the source's licence, named in the generated file
};

// "Source: <the face's copyright notice> Licence: <r.licence>", or the art's own for drawn fonts.
std::string notice(FreeType& ft, const Raster* r) {
  if (r == nullptr) return "Source: drawn for this project. Licence: MIT (LICENSE).";
  return "Source: " + copyright_notice(ft.face(*r->file, r->face_index)) + " Licence: " + r->licence + ".";
}

// Renders code point `cp` into a w x h cell: the advance is centred in the cell (less the blank
// columns at the right), the baseline sits at `r.baseline`; ink that would fall outside is
// shifted back inside when it fits, and is an error when it does not.
Cell rasterise(FreeType& ft, const Raster& r, char32_t cp, int w, int h) {
  FT_Face face = ft.face(*r.file, r.face_index);
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(r.em_x), static_cast<FT_UInt>(r.em_y)) != 0)
    fail("cannot set size of " + *r.file);
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0) fail("font " + *r.file + " has no glyph for " + unicode(cp));
  const FT_Int32 load = FT_LOAD_NO_BITMAP | (r.mono ? FT_LOAD_TARGET_MONO : r.hinting);
  if (FT_Load_Glyph(face, index, load) != 0) fail("cannot load glyph " + unicode(cp));
  FT_GlyphSlot slot = face->glyph;
  if (FT_Render_Glyph(slot, r.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    fail("cannot render " + unicode(cp));
  const FT_Bitmap& bm = slot->bitmap;
  // Grey level of one pixel; a one-bit rendering counts as fully grey or white.
  auto grey = [&](int x, int y) {
    const unsigned char* row = bm.buffer + y * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    return static_cast<int>(row[x]);
  };
  Cell cell(w, h);
  const int usable = w - r.keep_right;
  if (bm.rows == 0 || bm.width == 0) return cell;
  // Ink extent of the grey bitmap after thresholding.
  int x0 = static_cast<int>(bm.width), x1 = -1, y0 = static_cast<int>(bm.rows), y1 = -1;
  for (int y = 0; y < static_cast<int>(bm.rows); ++y)
    for (int x = 0; x < static_cast<int>(bm.width); ++x)
      if (grey(x, y) >= kInk) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return cell;
  const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  int left = (usable - advance) / 2 + slot->bitmap_left;
  int top = r.baseline - slot->bitmap_top;
  if (x1 - x0 + 1 > usable || y1 - y0 + 1 > h)
    fail("glyph " + unicode(cp) + " is larger than its " + std::to_string(w) + "x" +
         std::to_string(h) + " cell");
  const int fitted_left = std::clamp(left, -x0, usable - 1 - x1);
  const int fitted_top = std::clamp(top, -y0, h - 1 - y1);
  if (fitted_left != left || fitted_top != top)
    std::fprintf(stderr, "note: %s moved by (%d, %d) to fit its %dx%d cell\n", unicode(cp).c_str(),
                 fitted_left - left, fitted_top - top, w, h);
  left = fitted_left;
  top = fitted_top;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (grey(x, y) >= kInk) cell.at(left + x, top + y) = 1;
  return cell;
}

// Hand-drawn glyphs: "code <hex>" lines, each followed by the glyph's rows ('#' ink, '.' blank).
std::map<int, Cell> read_art(const std::string& path, int w, int h) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::map<int, Cell> art;
  std::string line;
  int line_no = 0;
  auto next_row = [&](std::string& row) {
    while (std::getline(in, row)) {
      ++line_no;
      if (!row.empty() && row[0] != ';') return true;
    }
    return false;
  };
  while (next_row(line)) {
    std::istringstream head(line);
    std::string word, hex;
    uint64_t code = 0;
    if (!(head >> word >> hex) || word != "code" || !host_io::parse_unsigned(hex, 0x10FFFF, &code, 16))
      fail(path + ":" + std::to_string(line_no) + ": expected 'code <hex>'");
    Cell cell(w, h);
    for (int y = 0; y < h; ++y) {
      std::string row;
      if (!next_row(row) || static_cast<int>(row.size()) != w || row.find_first_not_of(".#") != std::string::npos)
        fail(path + ":" + std::to_string(line_no) + ": expected a row of " + std::to_string(w) + " '.'/'#'");
      for (int x = 0; x < w; ++x) cell.at(x, y) = row[static_cast<size_t>(x)] == '#';
    }
    if (!art.emplace(static_cast<int>(code), cell).second) fail(path + ": code " + std::to_string(code) + " drawn twice");
  }
  return art;
}

// Code 127 of the two large fonts: a hollow box, strokes two pixels thick (three at the top in
// the 50-row font), columns 2 to 10.
Cell box_glyph(int w, int h, int top, int bottom, int top_stroke) {
  Cell cell(w, h);
  for (int y = top; y <= bottom; ++y)
    for (int x = 2; x <= 10; ++x) {
      const bool edge = y < top + top_stroke || y > bottom - 2 || x < 4 || x > 8;
      cell.at(x, y) = edge;
    }
  return cell;
}

std::string hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

std::string row_art(const Cell& c, int y) {
  std::string s;
  for (int x = 0; x < c.w; ++x) s += c.at(x, y) ? '#' : '.';
  return s;
}

// The bytes of one row: MSB leftmost, unused low bits of the last byte zero.
std::vector<unsigned> row_bytes(const Cell& c, int y) {
  std::vector<unsigned> bytes(static_cast<size_t>((c.w + 7) / 8), 0);
  for (int x = 0; x < c.w; ++x)
    if (c.at(x, y)) bytes[static_cast<size_t>(x / 8)] |= 0x80u >> (x % 8);
  return bytes;
}

// The first lines of a generated source: where it comes from, how to remake it, and the source's
// copyright notice and licence, which the tables keep.
std::string header(const std::string& from, const std::string& notice) {
  return "// generated by tools/fontgen from " + from + "; command: " + kCommand + "; do not edit\n// " + notice + "\n";
}

std::string ascii_label(int code) {
  if (code == 127) return hex(static_cast<unsigned>(code)) + " (box)";
  return hex(static_cast<unsigned>(code)) + " '" + static_cast<char>(code) + "'";
}

struct AsciiFont {
  std::string name;  // e.g. "Font16"
  std::string file;  // e.g. "font16.cpp"
  std::string from;  // source description for the header
  std::string notice;  // its copyright and licence
  int w, h;
  std::vector<Cell> glyphs;  // codes 32 upwards
};

std::string emit_ascii(const AsciiFont& f) {
  std::ostringstream o;
  const int per_glyph = (f.w + 7) / 8 * f.h;
  o << header(f.from, f.notice) << "#include \"fonts.h\"\n\nextern \"C\" {\n\n";
  o << "// " << f.glyphs.size() << " glyphs, codes 0x20 to " << hex(static_cast<unsigned>(31 + f.glyphs.size()))
    << ", " << f.w << " x " << f.h << " pixels, " << per_glyph << " bytes each.\n";
  o << "const uint8_t " << f.name << "_Table[] = {\n";
  for (size_t i = 0; i < f.glyphs.size(); ++i) {
    const Cell& g = f.glyphs[i];
    o << "  // " << ascii_label(static_cast<int>(32 + i)) << "\n";
    for (int y = 0; y < g.h; ++y) {
      std::string bytes;
      for (unsigned b : row_bytes(g, y)) bytes += hex(b) + ", ";
      o << "  " << bytes << " // " << row_art(g, y) << "\n";
    }
  }
  o << "};\n\nsFONT " << f.name << " = {" << f.name << "_Table, " << f.w << ", " << f.h << "};\n\n}\n";
  return o.str();
}

struct CnEntry {
  unsigned char index[2];
  std::string label;  // the character, UTF-8
  Cell cell;
};

struct CnFont {
  std::string name, file, from, notice;
  int ascii_w, w, h;
  std::vector<CnEntry> entries;
};

std::string emit_cn(const CnFont& f) {
  std::ostringstream o;
  o << header(f.from, f.notice) << "#include \"fonts.h\"\n\nextern \"C\" {\n\n";
  o << "// " << f.entries.size() << " entries, " << f.w << " x " << f.h << " pixels; ASCII letters advance "
    << f.ascii_w << ".\n";
  o << "const CH_CN " << f.name << "_Table[] = {\n";
  for (size_t i = 0; i < f.entries.size(); ++i) {
    const CnEntry& e = f.entries[i];
    const bool two_byte = e.index[0] >= 0x80;
    o << "  // entry " << i + 1 << ": ";
    if (two_byte)
      o << hex(e.index[0]) << hex(e.index[1]).substr(2) << " " << e.label << "\n";
    else
      o << hex(e.index[0]) << " '" << e.label << "'\n";
    o << "  {{" << hex(e.index[0]) << ", " << hex(e.index[1]) << "}, {\n";
    for (int y = 0; y < e.cell.h; ++y) {
      std::string bytes;
      for (unsigned b : row_bytes(e.cell, y)) bytes += "'\\x" + hex(b).substr(2) + "', ";
      o << "    " << bytes << " // " << row_art(e.cell, y) << "\n";
    }
    o << "  }},\n";
  }
  o << "};\n\ncFONT " << f.name << " = {" << f.name << "_Table, " << f.entries.size() << ", " << f.ascii_w
    << ", " << f.w << ", " << f.h << "};\n\n}\n";
  return o.str();
}

// UTF-8 text of Chinese characters to their GB2312 codes and Unicode code points.
std::vector<std::pair<std::string, char32_t>> split_utf8(const std::string& text) {
  std::vector<std::pair<std::string, char32_t>> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.emplace_back(text.substr(i, n), cp);
    i += n;
  }
  return out;
}

void gb2312(const std::string& utf8, unsigned char code[2]) {
  iconv_t cd = iconv_open("GB2312", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) fail("iconv cannot convert UTF-8 to GB2312");
  std::string in = utf8;
  char out[8] = {};
  char* ip = in.data();
  char* op = out;
  size_t il = in.size(), ol = sizeof out;
  const size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || op - out != 2) fail(utf8 + " is not a GB2312 character");
  code[0] = static_cast<unsigned char>(out[0]);
  code[1] = static_cast<unsigned char>(out[1]);
}

// A wrong command line, told apart from a failure so that it gets status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kHelp =
    "usage: lcd_fontgen --out DIR --art DIR --mono-bold FILE --sans FILE --cjk FILE\n"
    "Renders the font tables of lib/Fonts from the hand-drawn art and the three font files into DIR.\n"
    "Exit status: 0 written, 1 failed, 2 usage error.\n";

struct Options {
  std::string out, art, mono_bold, sans, cjk;
};

// The options, or the exit status when the command line was answered (help) or refused.
std::optional<Options> parse(int argc, char** argv, int* status) {
  Options o;
  const std::map<std::string, std::string*> names = {
      {"--out", &o.out}, {"--art", &o.art}, {"--mono-bold", &o.mono_bold}, {"--sans", &o.sans}, {"--cjk", &o.cjk}};
  std::vector<host_io::OptionSpec> specs;
  specs.reserve(names.size());
  for (const auto& [name, value] : names) specs.push_back({name.c_str(), 0, true, host_io::text_into(value)});
  const host_io::CommandLine line = host_io::parse_command_line("lcd_fontgen", kHelp, argc, argv, specs);
  if (line.done()) {
    *status = line.exit_status;
    return std::nullopt;
  }
  if (!line.operands.empty()) throw UsageError("unexpected argument " + host_io::quoted(line.operands.front()));
  for (auto& [name, value] : names)
    if (value->empty()) throw UsageError("missing option " + name);
  return o;
}

void write_file(const std::string& path, const std::string& text) {
  std::string why;
  if (!host_io::write_whole_file(path, text, &why)) fail("cannot write " + path + ": " + why);
}

// An ASCII font from a rasteriser, with hand-drawn glyphs from `art` (if any) taking precedence.
AsciiFont ascii_font(FreeType& ft, const std::string& name, const std::string& from, int w, int h,
                     const Raster* raster, const std::map<int, Cell>& art, int last_code) {
  AsciiFont f{name, "f" + name.substr(1) + ".cpp", from, notice(ft, raster), w, h, {}};
  for (int code = 32; code <= last_code; ++code) {
    auto it = art.find(code);
    if (code == 32)
      f.glyphs.emplace_back(w, h);
    else if (it != art.end())
      f.glyphs.push_back(it->second);
    else if (raster != nullptr)
      f.glyphs.push_back(rasterise(ft, *raster, static_cast<char32_t>(code), w, h));
    else
      fail(name + ": no glyph for code " + std::to_string(code));
  }
  return f;
}

CnFont cn_font(FreeType& ft, const std::string& name, const std::string& from, int ascii_w, int w, int h,
               const Raster& hanzi, const Raster& latin, const std::string& text_before, const std::string& ascii,
               const std::string& text_after) {
  CnFont f{name, "f" + name.substr(1) + ".cpp", from, notice(ft, &hanzi), ascii_w, w, h, {}};
  auto add_hanzi = [&](const std::string& text) {
    for (auto& [utf8, cp] : split_utf8(text)) {
      CnEntry e{{0, 0}, utf8, rasterise(ft, hanzi, cp, w, h)};
      gb2312(utf8, e.index);
      f.entries.push_back(e);
    }
  };
  add_hanzi(text_before);
  for (char c : ascii)
    f.entries.push_back({{static_cast<unsigned char>(c), 0}, std::string(1, c), rasterise(ft, latin, static_cast<char32_t>(c), w, h)});
  add_hanzi(text_after);
  return f;
}

void run(const Options& opt) {
  FreeType ft;
  std::vector<AsciiFont> ascii;
  const std::string courier = "Courier Prime Bold";
  ascii.push_back(ascii_font(ft, "Font8", "hand-drawn row art (tools/fontgen/art/font8.txt)", 5, 8, nullptr,
                             read_art(opt.art + "/font8.txt", 5, 8), 126));
  ascii.push_back(ascii_font(ft, "Font12", "hand-drawn row art (tools/fontgen/art/font12.txt)", 7, 12, nullptr,
                             read_art(opt.art + "/font12.txt", 7, 12), 126));
  const Raster r16{.file = &opt.mono_bold, .em_x = 17, .em_y = 16, .baseline = 12};
  ascii.push_back(ascii_font(ft, "Font16", courier, 11, 16, &r16, {}, 126));
  const Raster r20{.file = &opt.mono_bold, .em_x = 22, .em_y = 20, .baseline = 15};
  ascii.push_back(ascii_font(ft, "Font20", courier, 14, 20, &r20, {}, 126));
  const Raster r24{.file = &opt.mono_bold, .em_x = 26, .em_y = 24, .baseline = 18};
  ascii.push_back(ascii_font(ft, "Font24", courier, 17, 24, &r24, {}, 126));
  const std::string dejavu = "DejaVu Sans Mono";
  const Raster r48{
      .file = &opt.sans, .em_x = 46, .em_y = 46, .baseline = 37, .hinting = FT_LOAD_TARGET_LIGHT, .licence = kVera};
  AsciiFont f48 = ascii_font(ft, "Font48", dejavu, 28, 48, &r48, {}, 126);
  f48.glyphs.push_back(box_glyph(28, 48, 12, 39, 2));
  ascii.push_back(f48);
  const Raster r50{
      .file = &opt.sans, .em_x = 46, .em_y = 48, .baseline = 38, .hinting = FT_LOAD_TARGET_LIGHT, .licence = kVera};
  AsciiFont f50 = ascii_font(ft, "Font50", dejavu, 28, 50, &r50, {}, 126);
  f50.glyphs.push_back(box_glyph(28, 50, 13, 41, 3));
  ascii.push_back(f50);
  for (const AsciiFont& f : ascii) write_file(opt.out + "/" + f.file, emit_ascii(f));

  // Noto Sans CJK SC (face 2 of the collection): hinted for one-bit pixels at 16, thresholded at 32.
  const std::string noto = "Noto Sans CJK SC";
  const Raster h12{.file = &opt.cjk, .em_x = 16, .em_y = 16, .baseline = 14, .face_index = 2, .mono = true};
  const Raster l12{.file = &opt.cjk, .em_x = 16, .em_y = 16, .baseline = 14, .face_index = 2, .mono = true,
                   .keep_right = 16 - 11};
  write_file(opt.out + "/font12CN.cpp",
             emit_cn(cn_font(ft, "Font12CN", noto, 11, 16, 21, h12, l12, "你好树莓派", "abcA", "")));
  const Raster h24{.file = &opt.cjk, .em_x = 32, .em_y = 32, .baseline = 29, .face_index = 2,
                   .hinting = FT_LOAD_TARGET_LIGHT};
  const Raster l24{.file = &opt.cjk, .em_x = 32, .em_y = 32, .baseline = 29, .face_index = 2,
                   .hinting = FT_LOAD_TARGET_LIGHT, .keep_right = 32 - 24};
  write_file(opt.out + "/font24CN.cpp",
             emit_cn(cn_font(ft, "Font24CN", noto, 24, 32, 41, h24, l24, "你好世界欢迎使用树莓派的触摸液晶显示屏",
                             "Aabc", "世外桃源")));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    int status = 0;
    const std::optional<Options> options = parse(argc, argv, &status);
    if (!options) return status;
    run(*options);
    std::printf("lcd_fontgen: wrote the font tables in %s\n", host_io::shown(options->out).c_str());
  } catch (const UsageError& e) {
    std::fprintf(stderr, "lcd_fontgen: %s (see --help)\n", host_io::shown(e.what()).c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lcd_fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
