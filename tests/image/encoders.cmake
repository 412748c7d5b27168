# Test pictures made with the formats' own encoders, and a made-up photograph: for the image tests,
# the image benchmark and the image gallery.
include_guard(GLOBAL)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
add_library(lcd_image_encoders STATIC ${CMAKE_CURRENT_LIST_DIR}/encoders.cpp ${CMAKE_CURRENT_LIST_DIR}/photo.cpp)
target_include_directories(lcd_image_encoders PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(lcd_image_encoders PRIVATE LCD_BINARY_DIR="${PROJECT_BINARY_DIR}")
target_link_libraries(lcd_image_encoders PUBLIC PNG::PNG JPEG::JPEG GIF::GIF PRIVATE lcd_warnings)
