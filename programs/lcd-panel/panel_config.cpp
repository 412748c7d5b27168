/*
 * Reads the pages file and the credentials file into plain structs, checking values as they are
 * read. read_config() sets defaults and hands the parsed root table to read(), which passes each
 * section to its own reader; a key that is absent leaves its default. The section readers report
 * through fail() and go on to use what they just checked, so they depend on fail() not returning.
 * Credentials are a separate file of simple lines, read only if its permissions keep others out.
 */
#include "panel_config.h"

#include <sys/stat.h>

#include <array>
#include <set>
#include <sstream>

#include "toml_fields.h"
#include "toml_idle.h"

namespace panel {
namespace {

using host_toml::boolean;
using host_toml::check_keys;
using host_toml::fail;
using host_toml::integer;
using host_toml::string;

// A pages file is a few pages of text; more is not one.
constexpr size_t kMaxConfigBytes = 1u << 20;
constexpr size_t kMaxCredentialsBytes = 4096;
constexpr int64_t kMaxDragIntervalMs = 60000;
// The longer side of the 172x320 screen, used as one bound for positions and sizes in any
// rotation.
constexpr int16_t kMaxCoordinate = 320;

// Used in both directions: read_widget() looks up a kind by name and kind_name() a name by kind. A
// new kind needs an entry here and a larger array size.
constexpr std::array<std::pair<const char*, Kind>, 7> kKinds = {{{"label", Kind::Label},
                                                                 {"button", Kind::Button},
                                                                 {"switch", Kind::Switch},
                                                                 {"checkbox", Kind::Checkbox},
                                                                 {"slider", Kind::Slider},
                                                                 {"arc", Kind::Arc},
                                                                 {"bar", Kind::Bar}}};

bool has_range(Kind k) { return k == Kind::Slider || k == Kind::Arc || k == Kind::Bar; }
// The kinds whose widgets the panel creates with a text.
bool has_text(Kind k) { return k == Kind::Label || k == Kind::Button || k == Kind::Checkbox; }

// A topic we subscribe to or publish on: not empty, no wildcard in a name we publish, no NUL.
std::string topic(const toml::node& node, const std::string& key, bool publish) {
  std::string t = string(node, key);
  if (t.empty()) fail(node, key + " must not be empty");
  // A TOML string can hold an escaped NUL, and the topic is later passed on as a C string, which
  // would end there.
  if (t.find('\0') != std::string::npos || t.size() > 1024) fail(node, key + " is not an MQTT topic");
  if (publish && t.find_first_of("+#") != std::string::npos) fail(node, key + " must not hold the wildcards + or #");
  return t;
}

// Reads one object. The type comes first because many later checks depend on the kind; ids
// collects the names used so far and is shared by the caller across pages.
Widget read_widget(const toml::table& t, std::set<std::string>* ids) {
  check_keys(t, {"id", "type", "x", "y", "width", "height", "text", "min", "max", "state_topic", "state_path",
                 "format", "command_topic", "payload", "payload_on", "payload_off", "while_dragging_ms", "retain"},
             "pages.objects");
  Widget w;
  const toml::node* type = t.get("type");
  if (!type) fail(t, "an object needs a type (label, button, switch, checkbox, slider, arc or bar)");
  const std::string name = string(*type, "type");
  bool known = false;
  for (const auto& [kind_text, kind] : kKinds) {
    if (name == kind_text) w.kind = kind, known = true;
  }
  if (!known) fail(*type, "unknown type \"" + name + "\": use label, button, switch, checkbox, slider, arc or bar");
  const toml::node* id = t.get("id");
  if (!id) fail(t, "an object needs an id");
  w.id = string(*id, "id");
  // The id becomes one level of the trigger and discovery topics, where a slash or a wildcard
  // would change the topic's meaning.
  if (w.id.empty() || w.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
    fail(*id, "id must be lower-case letters, digits, '_' and '-'");
  }
  // Two buttons with one id would publish on the same trigger topic. insert() reports a duplicate
  // by returning false.
  if (!ids->insert(w.id).second) fail(*id, "id \"" + w.id + "\" is used twice");
  const auto coordinate = [&](const char* key, int16_t* into) {
    // The bound of 320 keeps the value within an int16_t.
    if (const auto* n = t.get(key)) *into = static_cast<int16_t>(integer(*n, key, 0, kMaxCoordinate));
  };
  coordinate("x", &w.x);
  coordinate("y", &w.y);
  coordinate("width", &w.width);
  coordinate("height", &w.height);
  if (const auto* n = t.get("text")) {
    if (!has_text(w.kind)) fail(*n, "a " + name + " has no text");
    w.text = string(*n, "text");
  }
  if (const auto* n = t.get("min")) w.min = static_cast<int32_t>(integer(*n, "min", -1000000, 1000000));
  if (const auto* n = t.get("max")) w.max = static_cast<int32_t>(integer(*n, "max", -1000000, 1000000));
  if ((t.get("min") || t.get("max")) && !has_range(w.kind)) fail(t.get("min") ? *t.get("min") : *t.get("max"), "a " + name + " has no range");
  // Runs for whatever mix of given and default values results, so setting min alone can fail
  // against the default max.
  if (w.min >= w.max) fail(t.get("max") ? *t.get("max") : t, "max must be greater than min");
  if (const auto* n = t.get("state_topic")) w.state_topic = topic(*n, "state_topic", false);
  if (const auto* n = t.get("state_path")) w.state_path = string(*n, "state_path");
  if (const auto* n = t.get("format")) {
    // read_payload() does not look at the format for toggles and ranges, so one given there would
    // have no effect.
    if (w.kind != Kind::Label && w.kind != Kind::Button) fail(*n, "only labels and buttons show a format");
    w.format = string(*n, "format");
  }
  if (const auto* n = t.get("command_topic")) {
    // on_event() sends no commands for these two kinds.
    if (w.kind == Kind::Label || w.kind == Kind::Bar) fail(*n, "a " + name + " is not touched: it has no command");
    w.command_topic = topic(*n, "command_topic", true);
  }
  if (const auto* n = t.get("payload")) w.payload = string(*n, "payload");
  if (const auto* n = t.get("payload_on")) w.payload_on = string(*n, "payload_on");
  if (const auto* n = t.get("payload_off")) w.payload_off = string(*n, "payload_off");
  // read_payload() tests against payload_on to choose the state, so equal payloads would always
  // read as on.
  if (w.payload_on == w.payload_off) fail(t.get("payload_off") ? *t.get("payload_off") : t, "payload_on and payload_off must differ");
  if (const auto* n = t.get("while_dragging_ms")) {
    if (w.kind != Kind::Slider && w.kind != Kind::Arc) fail(*n, "only sliders and arcs are dragged");
    // The lower bound keeps out 0, which on_event() takes as publishing on release only.
    w.while_dragging_ms = static_cast<uint32_t>(integer(*n, "while_dragging_ms", 50, kMaxDragIntervalMs));
  }
  if (const auto* n = t.get("retain")) w.retain = boolean(*n, "retain");
  if (!w.state_path.empty() && w.state_topic.empty()) fail(*t.get("state_path"), "state_path needs a state_topic");
  return w;
}

// Guarantees at least one page, which the Panel constructor needs when it looks at the first
// page's title.
void read_pages(const toml::node& node, Config* c) {
  const toml::array* pages = node.as_array();
  if (!pages || pages->empty() || !pages->is_array_of_tables()) fail(node, "pages must be one or more [[pages]] tables");
  // Declared outside the loop so that ids are unique over the whole file, not just within a page.
  std::set<std::string> ids;
  for (const toml::node& item : *pages) {
    const toml::table& t = *item.as_table();
    check_keys(t, {"title", "objects"}, "pages");
    Page page;
    if (const auto* n = t.get("title")) page.title = string(*n, "title");
    if (const auto* n = t.get("objects")) {
      const toml::array* objects = n->as_array();
      if (!objects || !objects->is_array_of_tables()) fail(*n, "objects must be [[pages.objects]] tables");
      for (const toml::node& o : *objects) page.widgets.push_back(read_widget(*o.as_table(), &ids));
    }
    c->pages.push_back(std::move(page));
  }
}

void read_mqtt(const toml::table& t, Mqtt* m) {
  check_keys(t, {"host", "port", "protocol", "client_id", "keepalive", "credentials", "ca_file", "qos", "base_topic",
                 "offline_queue"},
             "mqtt");
  if (const auto* n = t.get("host")) m->host = string(*n, "host");
  if (const auto* n = t.get("port")) m->port = static_cast<int>(integer(*n, "port", 1, 65535));
  if (const auto* n = t.get("protocol")) {
    const std::string p = string(*n, "protocol");
    if (p == "3.1.1") {
      // 4 is the protocol level MQTT 3.1.1 uses on the wire. MqttLink::start() only tests for 5
      // and takes anything else as 3.1.1.
      m->protocol = 4;
    } else if (p == "5") {
      m->protocol = 5;
    } else {
      fail(*n, "protocol must be \"3.1.1\" or \"5\"");
    }
  }
  if (const auto* n = t.get("client_id")) m->client_id = string(*n, "client_id");
  if (const auto* n = t.get("keepalive")) m->keepalive_s = static_cast<int>(integer(*n, "keepalive", 5, 3600));
  if (const auto* n = t.get("credentials")) m->credentials = string(*n, "credentials");
  if (const auto* n = t.get("ca_file")) m->ca_file = string(*n, "ca_file");
  if (const auto* n = t.get("qos")) m->qos = static_cast<int>(integer(*n, "qos", 0, 1));
  // Checked as a topic to publish on, because availability, page and backlight states are all
  // built from it.
  if (const auto* n = t.get("base_topic")) m->base_topic = topic(*n, "base_topic", true);
  // 0 turns the queue off, and MqttLink::publish() then reports NotSent while offline.
  if (const auto* n = t.get("offline_queue")) m->offline_queue = static_cast<int>(integer(*n, "offline_queue", 0, 1000));
}

void read_discovery(const toml::table& t, Discovery* d) {
  check_keys(t, {"enabled", "prefix", "node_id", "name"}, "discovery");
  // The presence of the [discovery] table is enough to switch it on; enabled = false keeps the
  // settings but turns it off.
  d->enabled = true;
  if (const auto* n = t.get("enabled")) d->enabled = boolean(*n, "enabled");
  if (const auto* n = t.get("prefix")) d->prefix = topic(*n, "prefix", true);
  if (const auto* n = t.get("node_id")) {
    d->node_id = string(*n, "node_id");
    // The node id is a level in the discovery topics, so slashes and wildcards are refused. Unlike
    // widget ids it may have capitals.
    if (d->node_id.empty() || d->node_id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") != std::string::npos) {
      fail(*n, "node_id must be letters, digits, '_' and '-'");
    }
  }
  if (const auto* n = t.get("name")) d->name = string(*n, "name");
}

void read(const toml::table& root, Config* c) {
  check_keys(root, {"rotation", "theme", "mqtt", "discovery", "idle", "pages"}, "");
  if (const auto* n = root.get("rotation")) {
    const int64_t r = integer(*n, "rotation", 0, 270);
    // The range check alone would accept 45; its remainder of 45 is refused here, while 180 leaves
    // 0.
    if (r % 90 != 0) fail(*n, "rotation must be 0, 90, 180 or 270");
    c->rotation = static_cast<uint16_t>(r);
  }
  if (const auto* n = root.get("theme")) {
    const std::string theme = string(*n, "theme");
    if (theme != "dark" && theme != "light") fail(*n, "theme must be \"dark\" or \"light\"");
    c->dark = theme == "dark";
  }
  if (const toml::table* t = host_toml::table(root, "mqtt")) read_mqtt(*t, &c->mqtt);
  if (const toml::table* t = host_toml::table(root, "discovery")) read_discovery(*t, &c->discovery);
  if (const toml::table* t = host_toml::table(root, "idle")) host_toml::read_idle(*t, &c->idle);
  const toml::node* pages = root.get("pages");
  if (!pages) fail(root, "the file has no [[pages]]");
  // Pages are the one required section; the tables before it may be left out.
  read_pages(*pages, c);
}

}  // namespace

std::optional<Config> read_config(const std::string& path, std::string* error) {
  Config c;
  c.idle = lcd_idle_default_config();
  // The library's two idle times are zeroed before parsing, so they are other than 0 only if the
  // [idle] table sets them.
  c.idle.dim_after_ms = 0;
  c.idle.dark_after_ms = 0;
  if (!host_toml::parse_file(path, kMaxConfigBytes, [&](const toml::table& root) { read(root, &c); }, error)) {
    // A half-filled Config is dropped here, so the caller gets a complete one or none.
    return std::nullopt;
  }
  return c;
}

// Checks the file's permissions before reading it, then takes key = value lines. A key given twice
// keeps its last value, and error messages name the line number but not its content.
std::optional<Credentials> read_credentials(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    *error = path + ": cannot read the credentials file";
    return std::nullopt;
  }
  // Any permission bit for group or others is refused: 0640 leaves 040 and fails, 0600 leaves 0
  // and passes.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    std::ostringstream mode;
    // The mask removes the file type bits, so the message shows plain permissions such as 0640.
    mode << std::oct << (st.st_mode & 0777);
    *error = path + ": the credentials file may be read by others (mode 0" + mode.str() + "): chmod 600 " + path;
    return std::nullopt;
  }
  std::string text;
  if (!host_toml::read_text(path, kMaxCredentialsBytes, &text, error)) return std::nullopt;
  Credentials c;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first equals sign, so "username = a=b" gives the name "a=b".
    const size_t eq = line.find('=');
    const auto trim = [](const std::string& s) {
      // The carriage return is trimmed at the end for files with Windows line ends. If it is all
      // there is, b is npos, b - a + 1 wraps to 0 and the result is empty.
      const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    // A line without an equals sign gets an empty key and falls through to the error.
    const std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
    // The value is never shown: it may be the password.
    if (key == "username") {
      c.username = trim(line.substr(eq + 1));
    } else if (key == "password") {
      c.password = trim(line.substr(eq + 1));
    } else {
      *error = path + ":" + std::to_string(number) + ": want \"username = NAME\" or \"password = SECRET\"";
      return std::nullopt;
    }
  }
  // Only the user name is required; a file without a password line is accepted with an empty
  // password.
  if (c.username.empty()) {
    *error = path + ": no \"username = NAME\" line";
    return std::nullopt;
  }
  return c;
}

// Looks the name up in the table the parser uses, so messages and the file agree; a value outside
// the table gives "?".
const char* kind_name(Kind kind) {
  for (const auto& [name, k] : kKinds) {
    if (k == kind) return name;
  }
  return "?";
}

}  // namespace panel
