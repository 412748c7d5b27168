/*
 * Reads typed values out of parsed toml++ nodes, refusing wrong types, out-of-range numbers and
 * unknown keys. Each refusal throws a FieldError carrying the place in the source and a message,
 * which `at` can turn into path:line:column text. read_text works differently, returning false
 * with its message already in that form.
 */
#include "toml_fields.h"

#include <algorithm>

#include "bounded_read.h"

namespace host_toml {

// Does not return, which is why the callers below can use a value right after their check.
void fail(const toml::node& node, const std::string& what) { throw FieldError{node.source(), what}; }

void check_keys(const toml::table& table, const std::set<std::string>& known, const std::string& section) {
  for (const auto& [key, value] : table) {
    if (known.count(std::string(key.str())) == 0) {
      // Points at the key itself, not its value; the first unknown key ends the check.
      throw FieldError{key.source(), "unknown key \"" + std::string(key.str()) + "\"" +
                                         (section.empty() ? "" : " in [" + section + "]")};
    }
  }
}

int64_t integer(const toml::node& node, const std::string& key, int64_t min, int64_t max) {
  // value_exact does not convert, so 3.0 is refused where 3 is accepted. Both limits are
  // inclusive.
  const auto v = node.value_exact<int64_t>();
  if (!v) fail(node, key + " must be a whole number");
  if (*v < min || *v > max) fail(node, key + " must be from " + std::to_string(min) + " to " + std::to_string(max));
  return *v;
}

std::string string(const toml::node& node, const std::string& key) {
  const auto v = node.value_exact<std::string>();
  if (!v) fail(node, key + " must be a string");
  return *v;
}

bool boolean(const toml::node& node, const std::string& key) {
  const auto v = node.value_exact<bool>();
  if (!v) fail(node, key + " must be true or false");
  return *v;
}

const toml::table* table(const toml::table& parent, const char* key) {
  const toml::node* n = parent.get(key);
  // A missing table is not an error: null lets the caller tell it from one of the wrong type.
  if (!n) return nullptr;
  if (!n->is_table()) fail(*n, std::string(key) + " must be a table ([" + key + "])");
  return n->as_table();
}

std::string at(const std::string& path, const toml::source_region& where, const std::string& what) {
  // A file that cannot be opened has no place in it: line 1, column 1.
  return path + ":" + std::to_string(std::max<uint32_t>(where.begin.line, 1)) + ":" +
         std::to_string(std::max<uint32_t>(where.begin.column, 1)) + ": " + what;
}

bool read_text(const std::string& path, size_t max_bytes, std::string* text, std::string* error) {
  // A folder, a device or a pipe in the file's place is told, not taken for an empty file.
  std::string reason;
  if (host_io::read_bounded(path, max_bytes, text, &reason) == host_io::ReadResult::kRead) return true;
  *error = path + ":1:1: " + reason;
  return false;
}

}  // namespace host_toml
