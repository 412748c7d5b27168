// The dashboard's pages, one row each: the name the configuration and --page use, and the layout.
// A page lives in a file of its own (page_<name>.cpp); its row in page_table.cpp makes it known.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "config.h"
#include "pages.h"
#include "sources.h"

namespace dashboard {

// What a page is laid out from: the configuration, the last reading, the history, the wall time
// and the canvas's logical size (portrait or landscape).
struct PageInput {
  const Config& config;
  const Reading& reading;
  const History& history;
  std::time_t now;
  int32_t width, height;
};

struct PageKind {
  const char* name;
  void (*layout)(const PageInput& in, std::vector<Widget>* out);
};

std::span<const PageKind> page_kinds();
// The page of that name, or null.
Page page_named(const std::string& name);
// The names in the table's order, as a list that ends with `last` ("or"): "clock, system or network".
std::string page_names(const char* last);

}  // namespace dashboard
