#include "GUI_BMP.h"
