# PNG and JPEG decoding into the canvas beside stb_image (Debian's libstb-dev) plus the RGB565
# step, on a made-up 172 x 320 photograph.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
lcd_add_bench(image_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_bench.cpp LIBS lcd_image lcd_image_encoders lcd_colour PkgConfig::STB)
