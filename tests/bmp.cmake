# BMP loader: files made in code, and the public BMP Suite beside the project checked against
# stb_image (Debian's libstb-dev) as the independent decoder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
lcd_add_test(bmp_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp/bmp_loader_test.cpp ${CMAKE_CURRENT_LIST_DIR}/bmp/bmp_suite_test.cpp
  LIBS lcd_bmp lcd_bmp_files lcd_colour PkgConfig::STB)
