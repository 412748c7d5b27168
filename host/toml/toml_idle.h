// The [idle] table of a program's configuration: when the backlight dims and the panel goes dark
// without touch, and the levels (lcd_idle).
#pragma once

#include <toml++/toml.h>

#include "idle.h"

namespace host_toml {

// Keys dim_after and dark_after (seconds, 0: never), fade_ms, brightness and dim_brightness;
// throws FieldError at the key that is wrong.
void read_idle(const toml::table& table, lcd_idle_config_t* idle);

}  // namespace host_toml
