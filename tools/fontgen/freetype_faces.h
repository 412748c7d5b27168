// The FreeType library and the faces opened from it, for the font generators.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

class FreeType {
 public:
  FreeType() {
    if (FT_Init_FreeType(&lib_) != 0) throw std::runtime_error("cannot initialise FreeType");
  }
  ~FreeType() {
    for (auto& [name, face] : faces_) FT_Done_Face(face);
    FT_Done_FreeType(lib_);
  }
  FreeType(const FreeType&) = delete;
  FreeType& operator=(const FreeType&) = delete;

  // Face `index` of a font file (a collection holds several), opened once.
  FT_Face face(const std::string& file, int index) {
    auto it = faces_.find({file, index});
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib_, file.c_str(), index, &face) != 0) throw std::runtime_error("cannot open font " + file);
    faces_[{file, index}] = face;
    return face;
  }

 private:
  FT_Library lib_ = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
};

// The face's copyright notice (name ID 0 in Windows English, UTF-16 big-endian) as one line of
// UTF-8; empty when the face has none. The generated tables carry it, as the fonts' licences ask.
inline std::string copyright_notice(FT_Face face) {
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != 0 || name.platform_id != 3 ||
        name.language_id != 0x409)
      continue;
    std::string out;
    for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
      const unsigned c = static_cast<unsigned>(name.string[k] << 8 | name.string[k + 1]);
      if (c == '\n' || c == '\r') {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '.') out += '.';
    return out;
  }
  return "";
}
