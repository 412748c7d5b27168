// The dashboard's configuration, from a TOML file (see lcd-dashboard.toml for every key).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idle.h"
#include "ufont.h"

namespace dashboard {

// A page of the page table (page_table.h).
struct PageKind;
using Page = const PageKind*;
// Every page of the table, in its order.
std::vector<Page> all_pages();

struct Colors {
  uint16_t background = 0x0000;
  uint16_t text = 0xFFFF;
  uint16_t accent = 0x05FF;  // #00BFFF
  uint16_t track = 0x3186;   // #303030
  uint16_t warning = 0xFA00; // #FF4000
  uint16_t muted = 0x9CD3;   // #999999
};

struct Fonts {
  const uFONT* large;
  const uFONT* medium;
  const uFONT* small;
};

struct Config {
  std::vector<Page> pages = all_pages();
  uint32_t refresh_ms = 1000;
  uint16_t rotation = 0;
  std::string mount = "/";
  std::string time_format = "%H:%M:%S";
  std::string date_format = "%a %d %b %Y";
  double warm_c = 70.0;  // temperatures from here on are drawn in the warning colour
  Colors colors;
  Fonts fonts;
  lcd_idle_config_t idle;
};

Config default_config();

// Reads `path` over the defaults. On an error returns nothing and sets `error` to one line,
// "<path>:<line>:<column>: <what is wrong>".
std::optional<Config> load_config(const std::string& path, std::string* error);

const char* page_name(Page page);

}  // namespace dashboard
