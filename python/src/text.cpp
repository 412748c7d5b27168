// Unicode text for Python: the shipped Unicode fonts, the bitmap fonts seen as Unicode fonts, fonts
// rendered from files at run time, fallback chains, and the text calls of lib/text on a canvas.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI_DrawText.h"
#include "bindings.h"
#include "canvas.h"
#include "font_file.h"
#include "fonts_large.h"
#include "ufonts.h"

namespace py = pybind11;

namespace touchlcd {

namespace {

// A font as Python holds it: the uFONT the text calls read, and whatever keeps its tables and its
// fallback alive. Copies share the tables; each has its own fallback.
struct UFont {
  uFONT font{};
  std::shared_ptr<const void> tables;   // empty for the fonts compiled in
  std::shared_ptr<const UFont> next;    // the fallback font
};

// A bitmap font's glyphs in the Unicode layout: one bit a pixel, every glyph a full cell.
struct BitmapTables {
  std::vector<uFONT_RANGE> ranges;
  std::vector<uint32_t> glyphs;
  std::vector<uFONT_METRICS> metrics;
  std::vector<uint8_t> bitmaps;
  std::string name;
};

constexpr size_t row_bytes(unsigned width) { return (width + 7u) / 8u; }

// Appends a glyph cell stored as rows of whole bytes, repacked into rows without padding.
void add_cell(BitmapTables &t, const uint8_t *cell, unsigned width, unsigned height, uint32_t metrics) {
  t.glyphs.push_back(static_cast<uint32_t>(t.bitmaps.size()) << 10 | metrics);
  const size_t stride = row_bytes(width);
  std::vector<uint8_t> packed((width * height + 7) / 8, 0);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      if (cell[y * stride + x / 8] & (0x80u >> (x % 8))) {
        const size_t bit = y * width + x;
        packed[bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
      }
  t.bitmaps.insert(t.bitmaps.end(), packed.begin(), packed.end());
}

std::shared_ptr<UFont> bitmap_font(std::shared_ptr<BitmapTables> t, unsigned height) {
  t->glyphs.push_back(static_cast<uint32_t>(t->bitmaps.size()) << 10);
  auto f = std::make_shared<UFont>();
  f->font = {t->ranges.data(), static_cast<uint32_t>(t->ranges.size()), nullptr, t->glyphs.data(),
             static_cast<uint32_t>(t->glyphs.size() - 1), t->metrics.data(), static_cast<uint32_t>(t->metrics.size()),
             t->bitmaps.data(), 1, static_cast<uint8_t>(height), static_cast<uint8_t>(height), nullptr,
             t->name.c_str()};
  f->tables = std::move(t);
  return f;
}

// An ASCII bitmap font: codes 32 to `last`, each Width x Height.
std::shared_ptr<UFont> from_ascii(const std::string &name, const sFONT &font, uint32_t last) {
  auto t = std::make_shared<BitmapTables>();
  t->name = name;
  t->ranges.push_back({32, last, 0, UFONT_DENSE});
  const auto w = static_cast<uint8_t>(font.Width), h = static_cast<uint8_t>(font.Height);
  t->metrics.push_back({w, w, h, 0, static_cast<int8_t>(h)});
  const size_t cell = row_bytes(font.Width) * font.Height;
  for (uint32_t code = 32; code <= last; ++code) add_cell(*t, font.table + (code - 32) * cell, w, h, 0);
  return bitmap_font(std::move(t), h);
}

// A two-byte bitmap font, its entries' code points given (in entry order; a repeat keeps the
// first, as the drawing scans the table in order). ASCII entries advance by ASCII_Width.
std::shared_ptr<UFont> from_gb2312(const std::string &name, const cFONT &font, std::vector<uint32_t> code_points) {
  auto t = std::make_shared<BitmapTables>();
  t->name = name;
  const auto w = static_cast<uint8_t>(font.Width), h = static_cast<uint8_t>(font.Height);
  t->metrics.push_back({w, w, h, 0, static_cast<int8_t>(h)});
  t->metrics.push_back({static_cast<uint8_t>(font.ASCII_Width), w, h, 0, static_cast<int8_t>(h)});
  std::vector<std::pair<uint32_t, const CH_CN *>> entries;
  for (size_t i = 0; i < code_points.size() && i < font.size; ++i) {
    bool seen = false;
    for (const auto &e : entries) seen = seen || e.first == code_points[i];
    if (!seen) entries.emplace_back(code_points[i], &font.table[i]);
  }
  std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &[cp, entry] : entries) {
    t->ranges.push_back({cp, cp, static_cast<uint32_t>(t->glyphs.size()), UFONT_DENSE});
    add_cell(*t, reinterpret_cast<const uint8_t *>(entry->matrix), w, h, entry->index[0] >= 0x80 ? 0 : 1);
  }
  return bitmap_font(std::move(t), h);
}

std::shared_ptr<UFont> compiled(const uFONT &font) {
  auto f = std::make_shared<UFont>();
  f->font = font;
  return f;
}

// The characters a font draws, as code points in order.
std::vector<uint32_t> code_points(const UFont &f) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < f.font.range_count; ++i) {
    const uFONT_RANGE &r = f.font.ranges[i];
    for (uint32_t cp = r.first; cp <= r.last; ++cp)
      if (ufont_find(&f.font, cp) >= 0) out.push_back(cp);
  }
  return out;
}

TEXT_ALIGN align_of(const std::string &align) {
  if (align == "center") return TEXT_ALIGN_CENTER;
  if (align == "right") return TEXT_ALIGN_RIGHT;
  return TEXT_ALIGN_LEFT;
}

}  // namespace

const uFONT *ufont_of(const py::handle &native) { return &native.cast<const UFont &>().font; }

void register_text(py::module_ &m) {
  py::class_<UFont, std::shared_ptr<UFont>>(m, "_UFont")
      .def_property_readonly("name", [](const UFont &f) { return std::string(f.font.name ? f.font.name : ""); })
      .def_property_readonly("bpp", [](const UFont &f) { return f.font.bpp; })
      .def_property_readonly("line_height", [](const UFont &f) { return f.font.line_height; })
      .def_property_readonly("ascent", [](const UFont &f) { return f.font.ascent; })
      .def_property_readonly("glyph_count", [](const UFont &f) { return f.font.glyph_count; })
      .def_property_readonly("table_bytes", [](const UFont &f) { return ufont_bytes(&f.font); })
      .def("code_points", &code_points)
      .def("has", [](const UFont &f, uint32_t cp) { return ufont_find(&f.font, cp) >= 0; })
      // The metrics of a code point's glyph: (advance, width, height, left, top), or None.
      .def("glyph",
           [](const UFont &f, uint32_t cp) -> py::object {
             const int32_t g = ufont_find(&f.font, cp);
             if (g < 0) return py::none();
             const uFONT_METRICS &mt = f.font.metrics[f.font.glyphs[g] & 0x3FF];
             return py::make_tuple(mt.advance, mt.width, mt.height, mt.left, mt.top);
           })
      .def("with_fallback", [](const std::shared_ptr<UFont> &f, const std::shared_ptr<UFont> &next) {
        auto copy = std::make_shared<UFont>(*f);
        copy->font.fallback = &next->font;
        copy->next = next;
        return copy;
      });

  m.def("_ascii_ufont", [](const std::string &name) {
    const std::pair<const char *, const sFONT *> fonts[] = {{"FONT8", &Font8},   {"FONT12", &Font12},
                                                            {"FONT16", &Font16}, {"FONT20", &Font20},
                                                            {"FONT24", &Font24}, {"FONT48", &Font48},
                                                            {"FONT50", &Font50}};
    for (const auto &[n, f] : fonts)
      if (name == n) return from_ascii(name, *f, f == &Font48 || f == &Font50 ? 127 : 126);
    throw py::value_error("unknown font " + name);
  });
  m.def("_gb2312_ufont", [](const std::string &name, const std::vector<uint32_t> &cps) {
    if (name == "FONT12CN") return from_gb2312(name, Font12CN, cps);
    if (name == "FONT24CN") return from_gb2312(name, Font24CN, cps);
    throw py::value_error("unknown font " + name);
  });
  py::list shipped;
  for (const uFONT *f : UFONTS_SHIPPED) shipped.append(compiled(*f));
  m.attr("_shipped_ufonts") = shipped;

  // A font rendered from a file; raises ValueError with the loader's reason.
  m.def("_load_font", [](const std::string &path, int face, int size, int bpp, const std::vector<uint32_t> &cps,
                         const std::string &name) {
    char reason[256];
    uFONT *loaded = nullptr;
    {
      py::gil_scoped_release unlocked;
      loaded = lcd_font_load_file(path.c_str(), face, size, bpp, cps.data(), cps.size(), name.c_str(), reason,
                                  sizeof reason);
    }
    if (loaded == nullptr) throw py::value_error(reason);
    auto f = std::make_shared<UFont>();
    f->font = *loaded;
    f->tables = std::shared_ptr<uFONT>(loaded, lcd_font_free);
    return f;
  });

  auto canvas = py::reinterpret_borrow<py::class_<Canvas>>(m.attr("_Canvas"));
  canvas
      .def("_utext",
           [](Canvas &c, int32_t x, int32_t y, const std::string &text, const UFont &f, uint16_t background,
              uint16_t color) {
             c.select();
             return Paint_DrawText(x, y, text.c_str(), &f.font, background, color);
           })
      .def("_utext_box",
           [](Canvas &c, int32_t x, int32_t y, int32_t width, int32_t height, const std::string &text, const UFont &f,
              uint16_t background, uint16_t color, const std::string &align) {
             c.select();
             return Paint_DrawTextBox(x, y, width, height, text.c_str(), &f.font, background, color, align_of(align));
           });
  m.def("_text_width", [](const std::string &text, const UFont &f) { return Paint_TextWidth(text.c_str(), &f.font); });
}

}  // namespace touchlcd
