#include "GUI_Paint.h"
