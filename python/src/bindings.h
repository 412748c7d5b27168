// The parts of the extension module, each registered by its own file.
#pragma once

#include <pybind11/pybind11.h>

#include "ufont.h"

namespace touchlcd {

void register_canvas(pybind11::module_ &m);
void register_device(pybind11::module_ &m);
void register_ui(pybind11::module_ &m);
// After register_canvas: these add to the canvas.
void register_text(pybind11::module_ &m);
void register_picture(pybind11::module_ &m);

// The font a touchlcd.fonts font object draws with (valid while the object lives); TypeError for
// anything else.
const uFONT *ufont_of(const pybind11::handle &native);

}  // namespace touchlcd
