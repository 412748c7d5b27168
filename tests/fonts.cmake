# Font tables: the sources are compiled into the suite itself (not linked from lcd_fonts) so that
# sizeof sees the length of every glyph table.
lcd_add_test(fonts_tables
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts/fonts_test.cpp)
target_include_directories(fonts_tables PRIVATE ${PROJECT_SOURCE_DIR}/lib/Fonts)

# The committed font sources are exactly what tools/fontgen makes; skipped when the generator
# could not be built (no FreeType or no source fonts).
set(fontgen_exe "")
set(fontgen_args "")
if(TARGET lcd_fontgen)
  set(fontgen_exe $<TARGET_FILE:lcd_fontgen>)
  get_target_property(fontgen_args lcd_fontgen LCD_FONTGEN_ARGS)
endif()
add_test(NAME fonts_generated
  COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${fontgen_exe}" "-DGENERATOR_ARGS=${fontgen_args}"
    -DCOMMITTED=${PROJECT_SOURCE_DIR}/lib/Fonts -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/fonts_generated
    -P ${CMAKE_CURRENT_LIST_DIR}/fonts/regenerate.cmake)
set_tests_properties(fonts_generated PROPERTIES LABELS fonts_generated SKIP_REGULAR_EXPRESSION "fonts_generated skipped:")
