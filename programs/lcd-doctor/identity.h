// Whose access is checked: the user running the doctor, or a named user of the checked tree.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace doctor {

struct Identity {
  std::string user;
  uid_t uid = 0;
  std::vector<gid_t> gids;  // primary group first
};

// The running process's user and groups.
Identity current_identity();
// USER's entry in ROOT/etc/passwd and its groups in ROOT/etc/group; nothing when USER is unknown.
std::optional<Identity> identity_in_tree(const std::string &root, const std::string &user);
// Name of group GID in ROOT/etc/group (the number when it has none).
std::string group_name(const std::string &root, gid_t gid);
// Names of the identity's groups, space-separated.
std::string group_names(const std::string &root, const Identity &who);

}  // namespace doctor
