#include "identity.h"

#include <algorithm>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace doctor {

namespace {

// The colon-separated fields of each line of a passwd or group file.
std::vector<std::vector<std::string>> colon_records(const std::string &path) {
  std::vector<std::vector<std::string>> records;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ':');) fields.push_back(field);
    if (line.ends_with(':')) fields.emplace_back();
    records.push_back(std::move(fields));
  }
  return records;
}

std::optional<unsigned long> number(const std::string &text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoul(text);
}

}  // namespace

Identity current_identity() {
  Identity who;
  who.uid = getuid();
  const passwd *entry = getpwuid(who.uid);
  who.user = entry ? entry->pw_name : std::to_string(who.uid);
  who.gids.push_back(getgid());
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<size_t>(count));
    if (getgroups(count, more.data()) == count) {
      for (gid_t gid : more) {
        if (gid != who.gids.front()) who.gids.push_back(gid);
      }
    }
  }
  return who;
}

std::optional<Identity> identity_in_tree(const std::string &root, const std::string &user) {
  for (const auto &fields : colon_records(root + "/etc/passwd")) {
    if (fields.size() < 4 || fields[0] != user) continue;
    const auto uid = number(fields[2]);
    const auto gid = number(fields[3]);
    if (!uid || !gid) return std::nullopt;
    Identity who{user, static_cast<uid_t>(*uid), {static_cast<gid_t>(*gid)}};
    for (const auto &group : colon_records(root + "/etc/group")) {
      if (group.size() < 4) continue;
      const auto member_gid = number(group[2]);
      std::stringstream members(group[3]);
      for (std::string member; std::getline(members, member, ',');) {
        if (member == user && member_gid && static_cast<gid_t>(*member_gid) != who.gids.front()) {
          who.gids.push_back(static_cast<gid_t>(*member_gid));
        }
      }
    }
    return who;
  }
  return std::nullopt;
}

std::string group_name(const std::string &root, gid_t gid) {
  for (const auto &fields : colon_records(root + "/etc/group")) {
    if (fields.size() >= 3 && number(fields[2]) == gid) return fields[0];
  }
  return std::to_string(gid);
}

std::string group_names(const std::string &root, const Identity &who) {
  std::string names;
  for (gid_t gid : who.gids) {
    if (!names.empty()) names += ' ';
    names += group_name(root, gid);
  }
  return names;
}

}  // namespace doctor
