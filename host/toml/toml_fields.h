// Configuration files in TOML (toml++) as our programs read them: every key checked for its type and
// range, unknown keys refused (a misspelt key would otherwise be ignored without a word), each error
// at its place in the file as "FILE:LINE:COLUMN: what".
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace host_toml {

// What is wrong with a value, at its place in the file; thrown by the readers below and caught by
// parse_file, which turns it into the error line.
struct FieldError {
  toml::source_region where;
  std::string what;
};

[[noreturn]] void fail(const toml::node& node, const std::string& what);
// Refuses a key of `table` that is not in `known`; `section` names the table in the message.
void check_keys(const toml::table& table, const std::set<std::string>& known, const std::string& section);
int64_t integer(const toml::node& node, const std::string& key, int64_t min, int64_t max);
std::string string(const toml::node& node, const std::string& key);
bool boolean(const toml::node& node, const std::string& key);
// The table a key names, nullptr when the key is absent; a value of another type is an error.
const toml::table* table(const toml::table& parent, const char* key);

// Reads `path` (at most max_bytes, whatever the path is) and hands its table to `read`, which may
// throw FieldError. False with *error set to "FILE:LINE:COLUMN: what" when the file cannot be read,
// is not TOML, or `read` refused a value.
template <typename Read>
bool parse_file(const std::string& path, size_t max_bytes, Read read, std::string* error);

// The error line of a failed read at `where` (line and column at least 1).
std::string at(const std::string& path, const toml::source_region& where, const std::string& what);
bool read_text(const std::string& path, size_t max_bytes, std::string* text, std::string* error);

template <typename Read>
bool parse_file(const std::string& path, size_t max_bytes, Read read, std::string* error) {
  std::string text;
  if (!read_text(path, max_bytes, &text, error)) return false;
  try {
    const toml::table root = toml::parse(text, path);
    read(root);
  } catch (const toml::parse_error& e) {
    *error = at(path, e.source(), std::string(e.description()));
    return false;
  } catch (const FieldError& e) {
    *error = at(path, e.where, e.what);
    return false;
  }
  return true;
}

}  // namespace host_toml
