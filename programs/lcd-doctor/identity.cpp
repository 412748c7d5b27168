#include "identity.h"

#include "bounded_read.h"
#include "message_text.h"
#include "strict_number.h"

#include <cstdint>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace doctor {

namespace {

// Account files of a real system are kilobytes; a tree may link anything in their place.
constexpr size_t kMaxAccountsBytes = 16u << 20;

// The colon-separated fields of each line of a passwd or group file.
std::vector<std::vector<std::string>> colon_records(const std::string &path) {
  std::vector<std::vector<std::string>> records;
  std::string text, error;
  if (host_io::read_bounded(path, kMaxAccountsBytes, &text, &error) != host_io::ReadResult::kRead) return records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ':');) fields.push_back(field);
    if (line.ends_with(':')) fields.emplace_back();
    records.push_back(std::move(fields));
  }
  return records;
}

// A user or group id: (uid_t)-1 is no id, and a wider number would wrap round, to root at 2^32.
std::optional<uint32_t> number(const std::string &text) {
  int64_t id = 0;
  if (!host_io::parse_whole(text, 0, int64_t{UINT32_MAX} - 1, &id)) return std::nullopt;
  return static_cast<uint32_t>(id);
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
    // Shown in the report's lines as it is named here, so made safe for a terminal.
    if (fields.size() >= 3 && number(fields[2]) == gid) return host_io::shown(fields[0]);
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
