// The module's hardware for Python: set-up and exit, showing canvases, the backlight, touch reads
// and the gesture recogniser. The bus calls run with the GIL released.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "DEV_Config.h"
#include "axs5106l.h"
#include "bindings.h"
#include "canvas.h"
#include "gesture.h"
#include "jd9853.h"
#include "quiet.h"
#include "touch_map.h"
#include "touch_track.h"

namespace py = pybind11;

namespace touchlcd {

namespace {

// Off a Raspberry Pi the real board library ends the process while it identifies the board; this
// finds that case first, from the same two places the library reads.
bool looks_like_a_pi() {
  if (access("/proc/device-tree/system/linux,revision", R_OK) == 0) return true;
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("Revision", 0) == 0) return true;
  }
  return false;
}

// The reason in the last line the board layer printed: "Debug : <reason> !!! " (or "\t!!! ").
std::string reason_in(const std::string &text) {
  const size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const size_t newline = text.find_last_of('\n', end);
  std::string line = text.substr(newline == std::string::npos ? 0 : newline + 1, end - newline);
  constexpr std::string_view kPrefix = "Debug : ";
  if (line.rfind(kPrefix, 0) == 0) line.erase(0, kPrefix.size());
  const size_t marks = line.rfind("!!!");
  if (marks != std::string::npos) line.erase(marks);
  line.erase(line.find_last_not_of(" \t") + 1);
  return line;
}

// Brings up the board and both controllers; returns an empty string, or why it failed.
std::string open_module() {
  if (TOUCHLCD_REAL_BOARD && !looks_like_a_pi()) {
    return "this is not a Raspberry Pi (no board revision in /proc/device-tree or /proc/cpuinfo)";
  }
  // After the probe, the board library reports a missing SPI or I2C device with a return code
  // instead of ending the interpreter.
  char reason[160];
  if (DEV_ModuleProbe(reason, sizeof reason) != DEV_PROBE_OK) {
    return std::string("the board library could not be set up (") + reason + ")";
  }
  uint8_t failed = 0;
  const std::string said = capture_messages([&] {
    failed = DEV_ModuleInit();
    if (failed == 0) {
      jd9853_init();
      axs5106l_init();
    }
  });
  if (failed != 0) {
    const std::string why = reason_in(said);
    return "the board library could not be set up" + (why.empty() ? std::string() : " (" + why + ")");
  }
  return {};
}

// A copy of a frame's cells, made while the caller holds the GIL: the bus work that follows runs
// without it, and another thread may draw on the picture meanwhile.
std::vector<uint16_t> copy_of(const py::buffer &frame) {
  const py::buffer_info info = frame.request();
  if (info.itemsize != 2 || info.size != static_cast<py::ssize_t>(JD9853_WIDTH) * JD9853_HEIGHT) {
    throw py::value_error("a frame is 172 x 320 cells of 16 bits");
  }
  const auto *cells = static_cast<const uint16_t *>(info.ptr);
  return std::vector<uint16_t>(cells, cells + info.size);
}

// The canvas's mapping state, as touch_map_to_canvas reads it.
PAINT paint_of(const Canvas &canvas) {
  PAINT paint{};
  paint.WidthMemory = paint.WidthByte = canvas.width;
  paint.HeightMemory = paint.HeightByte = canvas.height;
  paint.Width = canvas.logical_width();
  paint.Height = canvas.logical_height();
  paint.Rotate = canvas.rotate;
  paint.Mirror = canvas.mirror;
  paint.Depth = 16;
  return paint;
}

constexpr const char *kGestureNames[] = {"none",  "tap",        "double_click", "long_press",
                                         "swipe_up", "swipe_down", "swipe_left",   "swipe_right"};

}  // namespace

void register_device(py::module_ &m) {
  m.attr("_board") = TOUCHLCD_REAL_BOARD ? "wiringpi" : "sim";
  m.attr("_panel_width") = static_cast<int>(JD9853_WIDTH);
  m.attr("_panel_height") = static_cast<int>(JD9853_HEIGHT);
  m.def("_open", [] {
    py::gil_scoped_release unlocked;
    return open_module();
  });
  m.def("_close", [] {
    py::gil_scoped_release unlocked;
    DEV_ModuleExit();
  });
  m.def("_show", [](const py::buffer &frame) {
    const std::vector<uint16_t> cells = copy_of(frame);
    py::gil_scoped_release unlocked;
    return jd9853_flush_changed(cells.data());
  });
  m.def("_present", [](const py::buffer &frame) {
    const std::vector<uint16_t> cells = copy_of(frame);
    py::gil_scoped_release unlocked;
    jd9853_present(cells.data());
  });
  m.def("_present_wait", [] {
    py::gil_scoped_release unlocked;
    jd9853_present_wait();
  });
  m.def("_backlight", [](uint16_t level) {
    py::gil_scoped_release unlocked;
    DEV_SetBacklight(level);
  });
  m.def("_delay_ms", [](uint32_t ms) {
    py::gil_scoped_release unlocked;
    DEV_Delay_ms(ms);
  });
  // The points of a new touch report in controller coordinates, or None when none has come (a
  // failed read is none: it says nothing about the finger).
  m.def("_read_touch", []() -> py::object {
    touch_data_t data{};
    axs5106l_status_t got = AXS5106L_NO_REPORT;
    {
      py::gil_scoped_release unlocked;
      got = axs5106l_read_touch(&data);
    }
    if (got != AXS5106L_READ_OK || data.touch_num == 0) return py::none();
    py::list points;
    for (uint16_t i = 0; i < data.touch_num && i < 2; ++i) points.append(py::make_tuple(data.coords[i].x, data.coords[i].y));
    return points;
  });
  // A controller point as the logical point of `canvas` under the finger, or None off the canvas.
  m.def("_map_touch", [](const Canvas &canvas, uint16_t x, uint16_t y) -> py::object {
    const PAINT paint = paint_of(canvas);
    uint16_t cx = 0, cy = 0;
    if (!touch_map_to_canvas(&paint, x, y, &cx, &cy)) return py::none();
    return py::make_tuple(cx, cy);
  });

  // The finger tracker: report(points) takes one report and returns each slot as (id, x, y), or
  // None where no finger touches.
  py::class_<touch_tracker_t>(m, "_Fingers")
      .def(py::init([] {
        touch_tracker_t tracker{};
        touch_track_init(&tracker, INT32_MAX);
        return tracker;
      }))
      .def("report", [](touch_tracker_t &t, const std::vector<std::pair<uint16_t, uint16_t>> &points) {
        std::vector<touch_coords_t> coords;
        for (const auto &[x, y] : points) coords.push_back({x, y});
        touch_track_report(&t, coords.data(), coords.size());
        py::list slots;
        for (const touch_finger_t &f : t.fingers)
          slots.append(f.active ? py::object(py::make_tuple(f.id, f.point.x, f.point.y)) : py::object(py::none()));
        return slots;
      });
  py::class_<gesture_tracker_t>(m, "_Gestures")
      .def(py::init([] {
        gesture_tracker_t tracker{};
        gesture_init(&tracker);
        return tracker;
      }))
      .def("report",
           [](gesture_tracker_t &t, const std::vector<std::pair<uint16_t, uint16_t>> &points, uint32_t now_ms) {
             touch_data_t data{};
             for (size_t i = 0; i < points.size() && i < 2; ++i) data.coords[i] = {points[i].first, points[i].second};
             data.touch_num = static_cast<uint16_t>(points.size() < 2 ? points.size() : 2);
             gesture_report(&t, &data, now_ms);
           })
      .def("idle", [](gesture_tracker_t &t, uint32_t now_ms) { gesture_idle(&t, now_ms); })
      .def("next", [](gesture_tracker_t &t) -> py::object {
        const gesture_event_t e = gesture_next(&t);
        if (e.kind == GESTURE_NONE) return py::none();
        return py::make_tuple(kGestureNames[e.kind], e.x, e.y);
      });
  m.attr("_release_timeout_ms") = static_cast<int>(GESTURE_RELEASE_TIMEOUT_MS);
}

}  // namespace touchlcd
