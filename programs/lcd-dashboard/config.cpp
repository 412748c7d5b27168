// The TOML file read with toml++: every key checked for its type and range, unknown keys refused
// (a misspelt key would otherwise be ignored without a word), each error at its place in the file.
#include "config.h"


#include <array>
#include <map>
#include <set>

#include "lcd_colour.h"
#include "page_table.h"
#include "strict_number.h"
#include "toml_fields.h"
#include "toml_idle.h"
#include "ufonts.h"

namespace dashboard {
namespace {

// Builds a Config by laying a TOML file over the defaults. load_config starts from default_config
// and hands the parsed root to read, which checks the keys of the root and the sections it reads
// itself, then overwrites just the fields that are present. Helpers report bad input through fail
// at the node concerned, and the code after such a call relies on it not returning.
struct Named {
  const char* name;
  const uFONT* font;
};
const std::array<Named, 3> kFonts = {{{"sans12", &FontSans12}, {"sans16", &FontSans16}, {"sans24", &FontSans24}}};

// A configuration is a page of text; more is not one.
constexpr size_t kMaxConfigBytes = 1u << 20;

using host_toml::check_keys;
using host_toml::fail;
using host_toml::integer;
using host_toml::string;

// Takes a "#RRGGBB" string and packs it into the 16-bit form the Config stores.
uint16_t color(const toml::node& node, const std::string& key) {
  uint8_t r = 0, g = 0, b = 0;
  if (!host_io::parse_colour(string(node, key), &r, &g, &b)) fail(node, key + " must be a colour \"#RRGGBB\"");
  return lcd_rgb565(r, g, b);
}

const uFONT* font(const toml::node& node, const std::string& key) {
  const std::string s = string(node, key);
  for (const Named& f : kFonts) {
    if (s == f.name) return f.font;
  }
  // No return follows because fail does not come back.
  fail(node, key + " must be \"sans12\", \"sans16\" or \"sans24\"");
}

void read_pages(const toml::node& node, Config* c) {
  const toml::array* list = node.as_array();
  if (!list || list->empty()) fail(node, "pages must be a list of page names, at least one");
  // The file's list replaces the default pages instead of adding to them, and its order is kept.
  c->pages.clear();
  for (const toml::node& item : *list) {
    const std::string name = string(item, "a page");
    const Page page = page_named(name);
    if (!page) fail(item, "unknown page \"" + name + "\": use " + page_names("or"));
    for (Page p : c->pages) {
      // A Page is a pointer to its table entry, so comparing pointers is enough to find a repeat.
      if (p == page) fail(item, "page \"" + name + "\" is listed twice");
    }
    c->pages.push_back(page);
  }
}

void read(const toml::table& root, Config* c) {
  check_keys(root, {"pages", "refresh_ms", "rotation", "colors", "fonts", "idle", "clock", "system"}, "");
  if (const auto* n = root.get("pages")) read_pages(*n, c);
  if (const auto* n = root.get("refresh_ms")) c->refresh_ms = static_cast<uint32_t>(integer(*n, "refresh_ms", 100, 60000));
  if (const auto* n = root.get("rotation")) {
    const int64_t r = integer(*n, "rotation", 0, 270);
    // The range check alone would let 45 through.
    if (r % 90 != 0) fail(*n, "rotation must be 0, 90, 180 or 270");
    c->rotation = static_cast<uint16_t>(r);
  }
  const auto section = [&](const char* name) { return host_toml::table(root, name); };
  if (const toml::table* t = section("colors")) {
    check_keys(*t, {"background", "text", "accent", "track", "warning", "muted"}, "colors");
    // Ties each key to its field. A new colour must be added here and to check_keys above: missing
    // there it is refused, missing here it is accepted but has no effect.
    const std::map<std::string, uint16_t*> fields = {{"background", &c->colors.background}, {"text", &c->colors.text},
                                                     {"accent", &c->colors.accent},         {"track", &c->colors.track},
                                                     {"warning", &c->colors.warning},       {"muted", &c->colors.muted}};
    for (const auto& [key, field] : fields) {
      if (const auto* n = t->get(key)) *field = color(*n, key);
    }
  }
  if (const toml::table* t = section("fonts")) {
    check_keys(*t, {"large", "medium", "small"}, "fonts");
    if (const auto* n = t->get("large")) c->fonts.large = font(*n, "large");
    if (const auto* n = t->get("medium")) c->fonts.medium = font(*n, "medium");
    if (const auto* n = t->get("small")) c->fonts.small = font(*n, "small");
  }
  if (const toml::table* t = section("idle")) host_toml::read_idle(*t, &c->idle);
  if (const toml::table* t = section("clock")) {
    check_keys(*t, {"time_format", "date_format"}, "clock");
    if (const auto* n = t->get("time_format")) c->time_format = string(*n, "time_format");
    if (const auto* n = t->get("date_format")) c->date_format = string(*n, "date_format");
  }
  if (const toml::table* t = section("system")) {
    check_keys(*t, {"mount", "warm_c"}, "system");
    if (const auto* n = t->get("mount")) c->mount = string(*n, "mount");
    // Read as a whole number although the field is a double, so 70 is the form to write, not 70.5.
    if (const auto* n = t->get("warm_c")) c->warm_c = static_cast<double>(integer(*n, "warm_c", 0, 150));
  }
}

}  // namespace

Config default_config() {
  Config c;
  // The font pointers have no initialisers in Fonts, so a Config should start here rather than as
  // a bare local variable.
  c.fonts = {&FontSans24, &FontSans16, &FontSans12};
  c.idle = lcd_idle_default_config();
  return c;
}

std::optional<Config> load_config(const std::string& path, std::string* error) {
  Config c = default_config();
  // read fills c in place, so a failure may leave it half changed. It is then dropped, and the
  // caller gets no partial configuration.
  if (!host_toml::parse_file(path, kMaxConfigBytes, [&](const toml::table& root) { read(root, &c); }, error)) {
    return std::nullopt;
  }
  return c;
}

}  // namespace dashboard
