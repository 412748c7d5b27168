// What the widget files offer each other beyond their kinds.
#pragma once

#include <cstdint>

#include "ui_internal.h"

namespace lcd_ui_impl {

// A swipe over the tabs: dir 1 to the next page, -1 to the previous one.
void tabs_swipe(lcd_ui_obj& tabs, int dir, uint32_t now);
// The diameter of a slider's knob and the thickness of its track for an area.
int32_t knob_size(const Area& a);

}  // namespace lcd_ui_impl
