// The FreeType library and the faces opened from it, for the font generators.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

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
