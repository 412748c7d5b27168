// Pictures, animations, smooth shapes and transformed drawing for Python: the image, smooth and
// transform libraries on a canvas. Arguments arrive checked by the Python layer.
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI_Image.h"
#include "GUI_Smooth.h"
#include "GUI_Transform.h"
#include "bindings.h"
#include "canvas.h"
#include "quiet.h"

namespace py = pybind11;

namespace touchlcd {

namespace {

// The casts do no range check, so fit and dither must already be valid values of their enums.
IMAGE_PLACE place_of(int32_t x, int32_t y, uint16_t width, uint16_t height, int fit, int dither) {
  return {x, y, width, height, static_cast<IMAGE_FIT>(fit), static_cast<IMAGE_DITHER>(dither)};
}

// The reason of the loader call that just failed (GUI_ImageLastError is the thread's own).
std::string reason() {
  const std::string why = GUI_ImageLastError();
  // loading() signals success with an empty string, so a failure without a message still needs
  // some text here.
  return why.empty() ? "cannot be drawn" : why;
}

// Runs a loader call that returns 0 when it drew; returns "" or the reason it did not (its line
// kept from the output: the caller raises with the reason instead).
template <class F>
std::string loading(F f) {
  int failed = 0;
  // f runs on this thread inside the capture, so its lines stay out of the output and reason()
  // afterwards reads the same thread's error. The captured text itself is dropped.
  capture_messages([&] { failed = f(); });
  return failed != 0 ? reason() : std::string();
}

// RGBA pixels as an RGB565 image in Paint_DrawImage's layout (low byte first), those of alpha below
// 128 set to a colour no other pixel has, returned as the transparent key (TRANSFORM_OPAQUE when
// every pixel is opaque enough).
py::tuple keyed_rgb565(const uint8_t *rgba, uint32_t width, uint32_t height, size_t stride) {
  // Works in two passes, because a free colour is known only once every pixel has been seen. The
  // first pass converts and notes the colours in use, the second overwrites the clear pixels with
  // the key. stride is in bytes and may exceed width * 4.
  std::vector<uint16_t> values(static_cast<size_t>(width) * height);
  std::vector<bool> used(0x10000, false);
  bool clear = false;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t *p = rgba + y * stride + x * 4;
      // Keeps the top 5, 6 and 5 bits of red, green and blue: (255, 128, 0) gives 31 << 11 | 32 <<
      // 5 | 0 = 0xFC00.
      const auto v = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
      values[static_cast<size_t>(y) * width + x] = v;
      // Only pixels that stay visible reserve their colour. The colour under a clear pixel remains
      // available as the key, since that pixel is overwritten anyway.
      if (p[3] >= 128) used[v] = true; else clear = true;
    }
  int32_t key = TRANSFORM_OPAQUE;
  if (clear) {
    // Takes the lowest unused value: with 0 and 1 in use the key is 2. The key < 0 test both
    // starts and stops the search, so it relies on TRANSFORM_OPAQUE being negative.
    for (int32_t v = 0; v < 0x10000 && key < 0; ++v)
      if (!used[static_cast<size_t>(v)]) key = v;
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        if (rgba[y * stride + x * 4 + 3] < 128) values[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(key);
  }
  std::string out(values.size() * 2, '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    // Splitting by hand fixes the order whatever the host's endianness: 0xFC00 is written as 00
    // FC.
    out[2 * i] = static_cast<char>(values[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(values[i] >> 8);
  }
  return py::make_tuple(py::bytes(out), key);
}

// Owns one open GIF handle and closes it when Python drops the object. If opening fails, the
// destructor runs with gif still null.
struct Animation {
  GUI_GIF_ANIMATION *gif = nullptr;
  ~Animation() { GUI_CloseGifAnimation(gif); }
};

}  // namespace

void register_picture(py::module_ &m) {
  // Adds methods to the class already registered as _Canvas instead of declaring a second one, so
  // that class must exist by now.
  auto canvas = py::reinterpret_borrow<py::class_<Canvas>>(m.attr("_Canvas"));
  canvas
      .def("_read_image",
           [](Canvas &c, const std::string &path, int32_t x, int32_t y, uint16_t w, uint16_t h, int fit, int dither) {
             const IMAGE_PLACE place = place_of(x, y, w, h, fit, dither);
             // The library draws on its global canvas, so select() has to come before the drawing
             // call. The GIL is held across both, which keeps another Python thread from selecting
             // a different canvas in between.
             c.select();
             return loading([&] { return GUI_ReadImage(path.c_str(), &place); });
           })
      .def("_read_image_data",
           [](Canvas &c, const py::buffer &data, int32_t x, int32_t y, uint16_t w, uint16_t h, int fit, int dither) {
             const py::buffer_info info = data.request();
             const IMAGE_PLACE place = place_of(x, y, w, h, fit, dither);
             c.select();
             return loading([&] {
               // The loader wants a length in bytes, while info.size counts items: 100 items of 2
               // bytes make 200.
               return GUI_ReadImageData(info.ptr, static_cast<size_t>(info.size * info.itemsize), &place);
             });
           })
      .def("_draw_rgba",
           [](Canvas &c, const py::buffer &data, uint32_t width, uint32_t height, size_t stride, int32_t x, int32_t y,
              uint16_t w, uint16_t h, int fit, int dither) {
             // info holds the buffer view until the lambda returns, so the pointer stays valid
             // throughout the draw.
             const py::buffer_info info = data.request();
             const IMAGE_PLACE place = place_of(x, y, w, h, fit, dither);
             c.select();
             return loading([&] {
               return Paint_DrawPictureRGBA(static_cast<const uint8_t *>(info.ptr), width, height, stride, &place);
             });
           })
      // An RGB565 image (low byte first) scaled by `scale` and turned by `angle` about its point
      // (px, py), which lands on the canvas's (cx, cy).
      .def("_draw_rotated",
           [](Canvas &c, const py::buffer &data, uint16_t width, uint16_t height, double px, double py_, double cx,
              double cy, double angle, double scale, bool bilinear, int32_t transparent) {
             const py::buffer_info info = data.request();
             c.select();
             Paint_DrawImageRotated(static_cast<const unsigned char *>(info.ptr), width, height, px, py_, cx, cy, angle,
                                    scale, bilinear ? TRANSFORM_BILINEAR : TRANSFORM_NEAREST, transparent);
           })
      .def("_read_region",
           [](Canvas &c, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
             // Two bytes a cell, so a 10 x 4 region needs 80. Widening w first keeps the product
             // out of int, which 65535 x 65535 would overflow.
             std::string out(static_cast<size_t>(w) * h * 2, '\0');
             c.select();
             Paint_ReadRegion(x, y, w, h, reinterpret_cast<unsigned char *>(out.data()));
             return py::bytes(out);
           })
      .def("_smooth",
           [](Canvas &c, const std::string &shape, const py::tuple &args, uint16_t color, uint8_t opacity, bool round) {
             // Items are read by position, in the order of the library call's parameters: line
             // takes 5, circle 4, disc 3, arc 6, round_rect 6 and filled_round_rect 5. An item
             // that is not a number raises an exception.
             const auto a = [&](size_t i) { return args[i].cast<double>(); };
             const SMOOTH_CAP cap = round ? SMOOTH_CAP_ROUND : SMOOTH_CAP_FLAT;
             c.select();
             // Opacity is library state and not an argument of the shape calls, so it is set
             // before drawing. The cap matters only to line and arc, and an unknown shape name
             // draws nothing.
             Paint_SetSmoothOpacity(opacity);
             if (shape == "line") {
               Paint_DrawSmoothLine(a(0), a(1), a(2), a(3), a(4), color, cap);
             } else if (shape == "circle") {
               Paint_DrawSmoothCircle(a(0), a(1), a(2), a(3), color);
             } else if (shape == "disc") {
               Paint_FillSmoothCircle(a(0), a(1), a(2), color);
             } else if (shape == "arc") {
               Paint_DrawSmoothArc(a(0), a(1), a(2), a(3), a(4), a(5), color, cap);
             } else if (shape == "round_rect") {
               Paint_DrawSmoothRoundRect(a(0), a(1), a(2), a(3), a(4), a(5), color);
             } else if (shape == "filled_round_rect") {
               Paint_FillSmoothRoundRect(a(0), a(1), a(2), a(3), a(4), color);
             }
             // Back to fully opaque, or the next smooth shape drawn elsewhere would inherit this
             // call's opacity.
             Paint_SetSmoothOpacity(255);
           })
      .def("_fill_alpha", [](Canvas &c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color,
                             uint8_t alpha) {
        c.select();
        Paint_FillRectAlpha(x0, y0, x1, y1, color, alpha);
      });

  m.def("_keyed_rgb565", [](const py::buffer &data, uint32_t width, uint32_t height, size_t stride) {
    const py::buffer_info info = data.request();
    return keyed_rgb565(static_cast<const uint8_t *>(info.ptr), width, height, stride);
  });

  py::class_<Animation>(m, "_Animation")
      .def(py::init([](const std::string &path) {
        auto a = std::make_unique<Animation>();
        capture_messages([&] { a->gif = GUI_OpenGifAnimation(path.c_str()); });
        // Throwing here destroys the half-made Animation through its unique_ptr, so Python never
        // receives an object without a GIF.
        if (a->gif == nullptr) throw py::value_error(path + ": " + reason());
        return a;
      }))
      .def(py::init([](const py::bytes &data) {
        auto a = std::make_unique<Animation>();
        const std::string bytes = data;
        capture_messages([&] { a->gif = GUI_OpenGifAnimationData(bytes.data(), bytes.size()); });
        if (a->gif == nullptr) throw py::value_error(reason());
        return a;
      }))
      .def_property_readonly("width", [](const Animation &a) { return GUI_GifWidth(a.gif); })
      .def_property_readonly("height", [](const Animation &a) { return GUI_GifHeight(a.gif); })
      .def_property_readonly("loop_count", [](const Animation &a) { return GUI_GifLoopCount(a.gif); })
      // The next frame's delay in milliseconds, None at the end; ValueError for a corrupt frame.
      .def("next",
           [](Animation &a) -> py::object {
             uint32_t delay = 0;
             int got = 0;
             // The result has three cases: negative is an error and raises, 0 is the end and gives
             // None, and anything else is a frame whose delay is returned. A delay of 0 is
             // therefore still a frame, so callers must test for None and not for falsehood.
             capture_messages([&] { got = GUI_GifNextFrame(a.gif, &delay); });
             if (got < 0) throw py::value_error(reason());
             if (got == 0) return py::none();
             return py::int_(delay);
           })
      .def("draw", [](const Animation &a, Canvas &c, int32_t x, int32_t y, uint16_t w, uint16_t h, int fit,
                      int dither) {
        const IMAGE_PLACE place = place_of(x, y, w, h, fit, dither);
        c.select();
        // Reports success as a bool and not as a reason string. Nothing is captured here, so lines
        // said while drawing go wherever the installed sink sends them.
        return GUI_GifDrawFrame(a.gif, &place) == 0;
      });
}

}  // namespace touchlcd
