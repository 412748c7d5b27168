// Paint_SetSmoothOpacity: the opacity every smooth shape is drawn with.
#include "GUI_Smooth.h"
#include "coverage.h"

namespace smooth {

uint8_t opacity = 255;

}  // namespace smooth

void Paint_SetSmoothOpacity(uint8_t Opacity) { smooth::opacity = Opacity; }
