// touchlcd._touchlcd: the C++ half of the Python package.
#include <pybind11/pybind11.h>

#include "bindings.h"
#include "quiet.h"

PYBIND11_MODULE(_touchlcd, m) {
  m.doc() = "Canvas, display and touch of the touch LCD module (the Python layer is the touchlcd package)";
  touchlcd::install_message_sink();
  // Comes before the text and picture registrations, which look up _Canvas on the module and add
  // their methods to it.
  touchlcd::register_canvas(m);
  touchlcd::register_text(m);
  touchlcd::register_picture(m);
  touchlcd::register_device(m);
  touchlcd::register_ui(m);
}
