// Each kind of object and the hooks that make it what it is.
#include "ui_internal.h"

namespace lcd_ui_impl {

// Maps a kind id to the table of hooks that draws, measures, arranges and handles touch for
// objects of that kind. An id with no case of its own, the plain container's included, gets the
// container table, so the result is never null.
const Kind* kind_of(lcd_ui_kind_t id) {
  switch (id) {
    case LCD_UI_KIND_SCREEN: return &kScreenKind;
    case LCD_UI_KIND_LABEL: return &kLabelKind;
    case LCD_UI_KIND_BUTTON: return &kButtonKind;
    case LCD_UI_KIND_SWITCH: return &kSwitchKind;
    case LCD_UI_KIND_CHECKBOX: return &kCheckboxKind;
    case LCD_UI_KIND_SLIDER: return &kSliderKind;
    case LCD_UI_KIND_ARC: return &kArcKind;
    case LCD_UI_KIND_BAR: return &kBarKind;
    case LCD_UI_KIND_IMAGE: return &kImageKind;
    case LCD_UI_KIND_LIST: return &kListKind;
    case LCD_UI_KIND_TABS: return &kTabsKind;
    case LCD_UI_KIND_KEYPAD: return &kKeypadKind;
    case LCD_UI_KIND_MSGBOX: return &kMsgboxKind;
    case LCD_UI_KIND_TOAST: return &kToastKind;
    default: return &kContainerKind;
  }
}

}  // namespace lcd_ui_impl
