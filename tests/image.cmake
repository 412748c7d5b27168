# Image loading: files made with the formats' own encoders, checked against stb_image (Debian's
# libstb-dev) as the independent decoder; fit, dither, animation and bad input.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
lcd_add_test(image_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image/decode_test.cpp ${CMAKE_CURRENT_LIST_DIR}/image/bad_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image/animation_test.cpp ${CMAKE_CURRENT_LIST_DIR}/image/place_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image/formats_test.cpp ${CMAKE_CURRENT_LIST_DIR}/image/photo_test.cpp
  LIBS lcd_image lcd_image_encoders lcd_bmp_files lcd_colour PkgConfig::STB)
target_include_directories(image_test PRIVATE ${PROJECT_SOURCE_DIR}/lib/image)
