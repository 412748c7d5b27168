# GUI_ReadBmp beside stb_image (Debian's libstb-dev) decoding the same 172 x 320 files to RGB565.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
lcd_add_bench(bmp_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp_bench.cpp LIBS lcd_bmp lcd_bmp_files lcd_colour PkgConfig::STB)
