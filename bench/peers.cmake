# Smooth shapes and antialiased text beside cairo (Debian's libcairo2-dev) drawing the same shapes
# and the same font at the same size on an RGB16_565 image surface of the canvas's size.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
lcd_add_bench(peers_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/peers_bench.cpp
  LIBS lcd_smooth lcd_text lcd_font_sans16 PkgConfig::CAIRO)
# Thin smooth lines against the exact area they cover, ours beside cairo's.
lcd_add_bench(line_ends_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/line_ends_bench.cpp LIBS lcd_smooth PkgConfig::CAIRO)
