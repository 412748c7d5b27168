// Arguments to files: folders give their pictures in name order.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "viewer.h"

namespace viewer {
namespace {

bool is_picture(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif";
}

}  // namespace

std::vector<std::string> expand(const std::vector<std::string>& arguments, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const std::string& arg : arguments) {
    std::error_code ec;
    const fs::file_status st = fs::status(arg, ec);
    if (ec || !fs::exists(st)) {
      *error = arg + ": no such file or folder";
      return {};
    }
    if (!fs::is_directory(st)) {
      files.push_back(arg);
      continue;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
      if (is_picture(it->path()) && fs::is_regular_file(it->path(), ec)) found.push_back(it->path().string());
    }
    if (ec) {
      *error = arg + ": " + ec.message();
      return {};
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace viewer
