# The public headers and libraries used from C11: every header included, one call into each.
add_executable(c_api ${CMAKE_CURRENT_LIST_DIR}/c_api/c_api.c)
set_target_properties(c_api PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(c_api PRIVATE -Werror)
target_link_libraries(c_api PRIVATE lcd_font_sans12 lcd_font_file lcd_text lcd_touch lcd_icons lcd_bmp lcd_image
  lcd_transform lcd_smooth lcd_idle lcd_paint lcd_colour lcd_fonts lcd_drivers lcd_warnings)
add_test(NAME c_api COMMAND c_api WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(c_api PROPERTIES LABELS c_api)
