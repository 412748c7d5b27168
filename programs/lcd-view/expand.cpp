// Arguments to files: folders give their pictures in name order.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "GUI_ImageFormats.h"
#include "message_text.h"

#include "viewer.h"

namespace viewer {
namespace {

// Judged by the file name alone; the contents are not opened here.
bool is_picture(const std::filesystem::path& p) {
  const GUI_IMAGE_FORMAT* format = GUI_ImageFormatOfName(p.filename().string().c_str());
  return format && format->Readable;
}

// The readable formats' names or endings, as a message lists them.
std::string readable_list(bool endings, const char* last) {
  std::vector<std::string> items;
  for (size_t i = 0; const GUI_IMAGE_FORMAT* format = GUI_ImageFormatAt(i); ++i) {
    if (!format->Readable) continue;
    if (!endings) {
      items.emplace_back(format->Name);
      continue;
    }
    // Extensions is one string of endings separated by spaces, so a format with two endings adds
    // two items.
    std::istringstream words(format->Extensions);
    for (std::string ending; words >> ending;) items.push_back(ending);
  }
  return host_io::listed(items, last);
}

}  // namespace

// Keeps the order of the arguments and any duplicates among them. After an error the result is
// empty, even if earlier arguments were good.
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
    // A file named outright is taken whatever its ending; only a folder's contents are filtered.
    if (!fs::is_directory(st)) {
      files.push_back(arg);
      continue;
    }
    std::vector<std::string> found;
    // Uses the error_code forms, so an unreadable folder ends the loop and is reported below
    // instead of throwing. Subfolders are not entered.
    for (fs::directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
      if (is_picture(it->path()) && fs::is_regular_file(it->path(), ec)) found.push_back(it->path().string());
    }
    if (ec) {
      *error = arg + ": " + ec.message();
      return {};
    }
    // Directory order is unspecified, hence the sort. It compares bytes: "10.png" comes before
    // "2.png", and "B.png" before "a.png".
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

std::string picture_names() { return readable_list(false, "and"); }
std::string picture_endings() { return readable_list(true, "or"); }

}  // namespace viewer
