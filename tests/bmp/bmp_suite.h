// The public BMP Suite beside the project, for the suites that run a BMP reader over all of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bmp_files.h"

namespace bmp_suite {

namespace fs = std::filesystem;

// Good files (g), bad ones (b), questionable ones (q) and one of another BMP kind (x).
constexpr const char *kFolders[] = {"b", "g", "q", "x"};

struct File {
  std::string folder;
  std::string name;  // folder/file.bmp
  fs::path path;
};

// Every file of the suite, folder by folder, sorted. A clone without ../shared gets none and the
// caller skips; CI has the suite beside the project, so there (CI=true) a missing suite fails.
inline std::vector<File> files() {
  const fs::path root = fs::path(LCD_SOURCE_DIR) / ".." / "shared" / "testdata" / "bmpsuite";
  std::vector<File> out;
  if (!fs::is_directory(root)) {
    const char *ci = std::getenv("CI");
    if (ci != nullptr && std::string_view(ci) == "true") {
      ADD_FAILURE() << "BMP Suite not found at " << root.string() << ", which CI must provide";
    }
    return out;
  }
  for (const char *folder : kFolders) {
    if (!fs::is_directory(root / folder)) continue;
    const size_t first = out.size();
    for (const auto &entry : fs::directory_iterator(root / folder)) {
      if (entry.path().extension() == ".bmp") {
        out.push_back({folder, std::string(folder) + "/" + entry.path().filename().string(), entry.path()});
      }
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const File &a, const File &b) { return a.name < b.name; });
  }
  if (out.empty()) ADD_FAILURE() << "no BMP files in " << root.string();
  return out;
}

inline std::vector<uint8_t> bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The little-endian number of `bytes` bytes at `at`; bytes past the end count as zero.
inline uint32_t le(const std::vector<uint8_t> &b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (at + i < b.size() ? b[at + i] : 0u);
  return v;
}

// The same pixels with the pixel array right after the header and at most 256 palette entries: the
// layout stb_image insists on (it refuses gaps before the pixels, and palettes stored with 24 bits).
// Empty where the file is too short for that, or has the 12-byte header of three-byte palettes.
inline std::vector<uint8_t> compacted(const std::vector<uint8_t> &file) {
  const uint32_t info_size = le(file, 14, 4);
  const uint32_t bits = le(file, 28, 2);
  if (info_size < 40) return {};
  // Bit-field masks behind a 40-byte header belong with it.
  const uint32_t compression = le(file, 30, 4);
  const size_t masks = info_size == 40 && compression == 3 ? 12 : info_size == 40 && compression == 6 ? 16 : 0;
  const size_t header_end = 14 + size_t{info_size} + masks;
  const uint32_t used = le(file, 46, 4);
  const size_t entries = bits > 8 ? 0 : std::min<size_t>(used != 0 ? used : size_t{1} << bits, 256);
  const size_t offset = le(file, 10, 4);
  if (offset > file.size() || header_end + 4 * entries > file.size()) return {};
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header_end + 4 * entries));
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(offset), file.end());
  bmp_files::put32(out, 10, static_cast<uint32_t>(header_end + 4 * entries));
  bmp_files::put32(out, 46, static_cast<uint32_t>(entries));
  return out;
}

// One line of a run's closing summary: "what (count): name name ...".
inline void print_names(const char *what, const std::vector<std::string> &names) {
  std::string line = std::string(what) + " (" + std::to_string(names.size()) + "):";
  for (const auto &n : names) line += " " + n;
  std::printf("%s\n", line.c_str());
}

}  // namespace bmp_suite
