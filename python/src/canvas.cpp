// The canvas type and its drawing calls. Arguments arrive checked by the Python layer
// (touchlcd/_canvas.py); what is left here is the hand-over to the library.
#include "canvas.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <string>

#include "GUI_BMP.h"
#include "bindings.h"
#include "convert.h"
#include "fonts_large.h"
#include "quiet.h"

namespace py = pybind11;

namespace touchlcd {

namespace {

// For 0x1234 the shift, done in int, gives 0x123412, of which the cast keeps 0x3412. Swapping
// twice gives the value back, so one function serves for reading a cell and for storing one.
constexpr uint16_t swap_bytes(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }

// Exactly one of the two font pointers is set. Code below tests `ascii` and otherwise uses
// `gb2312` without a check, so a new entry must keep to this.
struct FontEntry {
  const char *name;
  const sFONT *ascii;
  const cFONT *gb2312;
};

const FontEntry kFonts[] = {
    {"FONT8", &Font8, nullptr},       {"FONT12", &Font12, nullptr},     {"FONT16", &Font16, nullptr},
    {"FONT20", &Font20, nullptr},     {"FONT24", &Font24, nullptr},     {"FONT48", &Font48, nullptr},
    {"FONT50", &Font50, nullptr},     {"FONT12CN", nullptr, &Font12CN}, {"FONT24CN", nullptr, &Font24CN},
};

// Font48 and Font50 carry a glyph for code 127 too.
unsigned last_ascii_code(const sFONT *font) { return font == &Font48 || font == &Font50 ? 127 : 126; }

// The reference points into the static table and stays valid for the life of the module. An
// unknown name becomes a ValueError in Python.
const FontEntry &font_named(const std::string &name) {
  for (const FontEntry &font : kFonts) {
    if (name == font.name) return font;
  }
  throw py::value_error("unknown font " + name);
}

// The characters a two-byte font holds, as GB2312 byte pairs or single ASCII bytes.
py::list gb2312_codes(const cFONT &font) {
  py::list codes;
  for (uint16_t i = 0; i < font.size; ++i) {
    const CH_CN &entry = font.table[i];
    const char bytes[2] = {static_cast<char>(entry.index[0]), static_cast<char>(entry.index[1])};
    // The first byte of a GB2312 pair has its high bit set: 0xB0 0xA1 gives two bytes, while 0x41
    // gives the single byte "A" and the second is left out. The length is passed, so no terminator
    // is needed.
    codes.append(py::bytes(bytes, entry.index[0] >= 0x80 ? 2 : 1));
  }
  return codes;
}

PixelKind kind_of(const std::string &name) {
  if (name == "rgb8") return PixelKind::rgb8;
  if (name == "rgba8") return PixelKind::rgba8;
  if (name == "rgb565") return PixelKind::rgb565;
  throw py::value_error("unknown pixel kind " + name);
}

size_t bytes_per_pixel(PixelKind kind) {
  // Without a default case, a compiler can warn when a new PixelKind is not handled here; the
  // return after the switch serves only values outside the enumeration.
  switch (kind) {
    case PixelKind::rgb8:
      return 3;
    case PixelKind::rgba8:
      return 4;
    case PixelKind::rgb565:
      return 2;
  }
  return 0;
}

// Copies a width x height block of pixels of `kind` (rows `stride` bytes apart) to logical (x, y),
// clipped to the canvas. Rows at rotation 0 without mirroring go straight into the cells; any other
// orientation goes pixel by pixel through the library's gateway.
void paste(Canvas &canvas, const uint8_t *pixels, PixelKind kind, size_t stride, int32_t width, int32_t height,
           int32_t x, int32_t y) {
  // left..right and top..bottom are the part of the block that is visible, in the block's own
  // coordinates. On a canvas 100 wide, a block of 50 at x = -10 keeps columns 10..49, drawn at
  // 0..39; at x = 80 it keeps 0..19.
  const int32_t left = std::max(0, -x), top = std::max(0, -y);
  const int32_t right = std::min<int32_t>(width, canvas.logical_width() - x);
  const int32_t bottom = std::min<int32_t>(height, canvas.logical_height() - y);
  // Also guards the count below: at x = 120 on that canvas `right` is -20, which as a size_t would
  // be enormous.
  if (left >= right || top >= bottom) return;
  const size_t count = static_cast<size_t>(right - left);
  const size_t pixel_bytes = bytes_per_pixel(kind);
  std::vector<uint16_t> row(count);
  // Only in this orientation do logical coordinates equal positions in memory, so that ty * width
  // + tx finds the cell.
  const bool direct = canvas.rotate == 0 && canvas.mirror == MIRROR_NONE;
  // Needed for the pixel by pixel path, since Paint_GetPixel() and Paint_SetPixel() work on the
  // library's global canvas.
  canvas.select();
  for (int32_t j = top; j < bottom; ++j) {
    const uint8_t *source = pixels + static_cast<size_t>(j) * stride + static_cast<size_t>(left) * pixel_bytes;
    const auto ty = static_cast<uint16_t>(y + j);
    const auto tx = static_cast<uint16_t>(x + left);
    uint16_t *cells = canvas.cells.data() + static_cast<size_t>(ty) * canvas.width + tx;
    // Pixels with alpha need what lies beneath them, so the row is first loaded with the canvas's
    // present colours, as plain RGB565 on either path. For the other kinds `row` goes in with
    // leftovers, which convert_row() has to overwrite.
    if (kind == PixelKind::rgba8) {
      for (size_t i = 0; i < count; ++i) {
        row[i] = direct ? swap_bytes(cells[i]) : Paint_GetPixel(static_cast<uint16_t>(tx + i), ty);
      }
    }
    convert_row(kind, source, count, row.data());
    if (direct) {
      // The cells hold swapped values, so the direct path swaps here; Paint_SetPixel() below is
      // given the plain value.
      for (size_t i = 0; i < count; ++i) cells[i] = swap_bytes(row[i]);
    } else {
      for (size_t i = 0; i < count; ++i) Paint_SetPixel(static_cast<uint16_t>(tx + i), ty, row[i]);
    }
  }
}

// The cells as 8-bit RGB rows, as the panel shows them.
py::bytes to_rgb888(const Canvas &canvas) {
  // Three bytes for each cell, in memory order: the rows are `width` long whatever the rotation,
  // not logical_width().
  std::string out(canvas.cells.size() * 3, '\0');
  auto *p = reinterpret_cast<uint8_t *>(out.data());
  for (uint16_t cell : canvas.cells) {
    lcd_rgb888(swap_bytes(cell), p);
    p += 3;
  }
  return py::bytes(out);
}

DOT_PIXEL dot(uint16_t width) { return static_cast<DOT_PIXEL>(width); }
DRAW_FILL fill_of(bool fill) { return fill ? DRAW_FILL_FULL : DRAW_FILL_EMPTY; }

}  // namespace

// `background` comes as plain RGB565 and is swapped once for all cells. The cast to size_t keeps
// the product of two large sides from overflowing an int.
Canvas::Canvas(uint16_t width_, uint16_t height_, uint16_t rotate_, uint16_t mirror_, uint16_t background)
    : cells(static_cast<size_t>(width_) * height_, swap_bytes(background)),
      width(width_),
      height(height_),
      rotate(rotate_),
      mirror(mirror_) {}

// Points the library's single global canvas at this object's cells. Another Canvas may have been
// selected since the last call, so this has to come before each use of a Paint_ function. The
// library then holds a bare pointer into `cells`, which this object still owns.
void Canvas::select() {
  Paint_NewImage(cells.data(), width, height, rotate, 0xFFFF, 16);
  // Set directly: Paint_SetMirroring would announce the change on standard output.
  Paint.Mirror = mirror;
}

// False only for a Canvas, or an instance of a subclass, whose C++ object was never built, as when
// a Python subclass does not call the base __init__. True is therefore no proof that the object is
// a Canvas.
bool canvas_constructed(PyObject *object) {
  const py::detail::type_info *canvas = py::detail::get_type_info(typeid(Canvas));
  if (canvas == nullptr || !PyObject_TypeCheck(object, canvas->type)) return true;  // not a Canvas: the caster says
  // This cast is valid only after the type check above, which shows that the object has pybind11's
  // instance layout.
  auto *self = reinterpret_cast<py::detail::instance *>(object);
  return self->get_value_and_holder(canvas).holder_constructed();
}

namespace {

// pybind11's buffer request converts the object without looking at the result: for a Canvas that
// was never built it would read through a null pointer.
int canvas_getbuffer(PyObject *object, Py_buffer *view, int flags) {
  if (!canvas_constructed(object)) {
    // The buffer protocol asks for this on failure: an exception set, view->obj null and -1
    // returned.
    if (view != nullptr) view->obj = nullptr;
    PyErr_SetString(PyExc_TypeError, "this Canvas was never set up (its __init__ did not run): make one with touchlcd.Canvas()");
    return -1;
  }
  return py::detail::pybind11_getbuffer(object, view, flags);
}

}  // namespace

void register_canvas(py::module_ &m) {
  // buffer_protocol() makes pybind11 fill in the type's buffer slot, which is then replaced by the
  // checking version; that one passes good objects on to pybind11's own function.
  py::class_<Canvas> canvas_class(m, "_Canvas", py::buffer_protocol());
  // Before any Python subclass copies the slot.
  reinterpret_cast<PyHeapTypeObject *>(canvas_class.ptr())->as_buffer.bf_getbuffer = canvas_getbuffer;
  // Tells Python to drop what it has cached about the type, now that a slot was changed directly.
  PyType_Modified(reinterpret_cast<PyTypeObject *>(canvas_class.ptr()));
  // The buffer is a view of the cells, not a copy: writing to it from numpy changes the canvas,
  // and the vector must not be resized while a view exists. For a width of 100 the strides are 200
  // and 2 bytes. The drawing methods below all select the canvas first, _paste doing so inside
  // paste().
  canvas_class
      .def(py::init<uint16_t, uint16_t, uint16_t, uint16_t, uint16_t>())
      .def_readonly("_buffer_width", &Canvas::width)
      .def_readonly("_buffer_height", &Canvas::height)
      .def_readonly("_rotate", &Canvas::rotate)
      .def_readonly("_mirror", &Canvas::mirror)
      .def_buffer([](Canvas &c) {
        // Big-endian 16-bit cells: numpy reads the plain RGB565 values in place.
        return py::buffer_info(c.cells.data(), sizeof(uint16_t), ">H", 2, {c.height, c.width},
                               {sizeof(uint16_t) * c.width, sizeof(uint16_t)});
      })
      .def("_clear",
           [](Canvas &c, uint16_t color) {
             // Paint_Clear() is given the colour already in the cells' byte order, while the other
             // drawing calls here pass it plain.
             c.select();
             Paint_Clear(swap_bytes(color));
           })
      .def("_pixel",
           [](Canvas &c, uint16_t x, uint16_t y, uint16_t color) {
             c.select();
             Paint_SetPixel(x, y, color);
           })
      .def("_get_pixel",
           [](Canvas &c, uint16_t x, uint16_t y) {
             c.select();
             return Paint_GetPixel(x, y);
           })
      .def("_dot",
           [](Canvas &c, uint16_t x, uint16_t y, uint16_t color, uint16_t size) {
             c.select();
             Paint_DrawPoint(x, y, color, dot(size), DOT_FILL_AROUND);
           })
      .def("_line",
           [](Canvas &c, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t color, uint16_t width,
              bool dotted) {
             c.select();
             Paint_DrawLine(x0, y0, x1, y1, color, dot(width), dotted ? LINE_STYLE_DOTTED : LINE_STYLE_SOLID);
           })
      .def("_rectangle",
           [](Canvas &c, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t color, uint16_t width,
              bool fill) {
             c.select();
             Paint_DrawRectangle(x0, y0, x1, y1, color, dot(width), fill_of(fill));
           })
      .def("_circle",
           [](Canvas &c, uint16_t x, uint16_t y, uint16_t radius, uint16_t color, uint16_t width, bool fill) {
             c.select();
             // Points of the outline beyond the canvas are reported one line each; drawing there is
             // no mistake of a Python caller's.
             capture_messages([&] { Paint_DrawCircle(x, y, radius, color, dot(width), fill_of(fill)); });
           })
      .def("_text",
           [](Canvas &c, uint16_t x, uint16_t y, const py::bytes &text, const std::string &font, uint16_t background,
              uint16_t color) {
             // Looked up before anything is drawn, so an unknown font raises and leaves the canvas
             // as it was.
             const FontEntry &entry = font_named(font);
             // The library receives a C string, so the text ends at the first zero byte.
             const std::string s = text;
             c.select();
             if (entry.ascii != nullptr) {
               Paint_DrawString_EN(x, y, s.c_str(), entry.ascii, background, color);
             } else {
               Paint_DrawString_CN(x, y, s.c_str(), entry.gb2312, background, color);
             }
           })
      .def("_number",
           [](Canvas &c, uint16_t x, uint16_t y, int32_t value, const std::string &font, uint16_t background,
              uint16_t color) {
             // Needs a single-byte font: FONT12CN and FONT24CN have a null `ascii`. The same holds
             // for _float and _time.
             c.select();
             Paint_DrawNum(x, y, value, font_named(font).ascii, background, color);
           })
      .def("_float",
           [](Canvas &c, uint16_t x, uint16_t y, double value, uint8_t decimals, const std::string &font,
              uint16_t background, uint16_t color) {
             c.select();
             Paint_DrawFloatNum(x, y, value, decimals, font_named(font).ascii, background, color);
           })
      .def("_time",
           [](Canvas &c, uint16_t x, uint16_t y, uint8_t hour, uint8_t minute, uint8_t second, const std::string &font,
              uint16_t background, uint16_t color) {
             c.select();
             const PAINT_TIME t{0, 0, 0, hour, minute, second};
             Paint_DrawTime(x, y, &t, font_named(font).ascii, background, color);
           })
      .def("_image",
           [](Canvas &c, const py::buffer &data, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
             // `info` holds the buffer until the function returns, which keeps the caller's memory
             // in place while the library reads it. Its size is not compared with width and height
             // here.
             const py::buffer_info info = data.request();
             c.select();
             Paint_DrawImage(static_cast<const unsigned char *>(info.ptr), x, y, width, height);
           })
      // The number of rows the loader could not read whole: it reports each one and goes on.
      .def("_bmp",
           [](Canvas &c, const std::string &path) {
             c.select();
             const std::string lines = capture_messages([&] { GUI_ReadBmp(path.c_str()); });
             size_t cut_rows = 0;
             // Counts the loader's messages by their wording, so a change to that text in the
             // library would make the count 0. The search goes on one character after each match,
             // so each message counts once.
             for (size_t at = lines.find("get bmpdata"); at != std::string::npos; at = lines.find("get bmpdata", at + 1)) {
               ++cut_rows;
             }
             return cut_rows;
           })
      .def("_paste",
           [](Canvas &c, const py::buffer &data, const std::string &kind, size_t stride, int32_t width, int32_t height,
              int32_t x, int32_t y) {
             // kind_of() raises for an unknown kind before paste() starts, so the canvas is then
             // left untouched.
             const py::buffer_info info = data.request();
             // The GIL stays held: the library's canvas is one global shared by every Canvas.
             paste(c, static_cast<const uint8_t *>(info.ptr), kind_of(kind), stride, width, height, x, y);
           })
      .def("_rgb888", &to_rgb888);

  // No constructor is bound, so Python code gets its fonts from the list below. For a two-byte
  // font last_code is 0, and for an ASCII font codes is an empty list.
  py::class_<FontEntry>(m, "_Font")
      .def_property_readonly("name", [](const FontEntry &f) { return std::string(f.name); })
      .def_property_readonly("width", [](const FontEntry &f) { return f.ascii ? f.ascii->Width : f.gb2312->Width; })
      .def_property_readonly("height",
                             [](const FontEntry &f) { return f.ascii ? f.ascii->Height : f.gb2312->Height; })
      .def_property_readonly("ascii_width",
                             [](const FontEntry &f) { return f.ascii ? f.ascii->Width : f.gb2312->ASCII_Width; })
      .def_property_readonly("kind", [](const FontEntry &f) { return std::string(f.ascii ? "ascii" : "gb2312"); })
      .def_property_readonly("last_code", [](const FontEntry &f) { return f.ascii ? last_ascii_code(f.ascii) : 0u; })
      .def_property_readonly("codes",
                             [](const FontEntry &f) { return f.gb2312 ? gb2312_codes(*f.gb2312) : py::list(); });
  // Has to follow the registration of _Font, without which py::cast() could not convert the
  // entries. The reference policy makes the Python objects point into the static table without
  // copying or owning its entries.
  py::list fonts;
  for (const FontEntry &font : kFonts) fonts.append(py::cast(&font, py::return_value_policy::reference));
  m.attr("_fonts") = fonts;
}

}  // namespace touchlcd
