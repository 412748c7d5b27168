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

# The same for the Unicode fonts of lib/text/fonts, made by lcd_ufontgen --shipped.
set(ufontgen_exe "")
set(ufontgen_args "")
if(TARGET lcd_ufontgen)
  set(ufontgen_exe $<TARGET_FILE:lcd_ufontgen>)
  get_target_property(ufontgen_args lcd_ufontgen LCD_FONTGEN_ARGS)
endif()
add_test(NAME text_fonts_generated
  COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${ufontgen_exe}" "-DGENERATOR_ARGS=${ufontgen_args}" -DOUT_OPTION=--shipped
    -DCOMMITTED=${PROJECT_SOURCE_DIR}/lib/text/fonts -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/text_fonts_generated
    -P ${CMAKE_CURRENT_LIST_DIR}/fonts/regenerate.cmake)
set_tests_properties(text_fonts_generated PROPERTIES LABELS fonts_generated SKIP_REGULAR_EXPRESSION "fonts_generated skipped:")
