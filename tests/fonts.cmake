# Font tables: the sources are compiled into the suite itself (not linked from lcd_fonts) so that
# sizeof sees the length of every glyph table.
lcd_add_test(fonts_tables
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts/fonts_test.cpp)
target_include_directories(fonts_tables PRIVATE ${PROJECT_SOURCE_DIR}/lib/Fonts)

# The committed font sources are exactly what tools/fontgen makes; skipped when the generator
# could not be built (no FreeType or no source fonts). fonts_generated covers lib/Fonts (made by
# lcd_fontgen), text_fonts_generated lib/text/fonts (made by lcd_ufontgen --shipped).
function(lcd_fonts_generated_test name generator out_option committed)
  set(exe "")
  set(args "")
  if(TARGET ${generator})
    set(exe $<TARGET_FILE:${generator}>)
    get_target_property(args ${generator} LCD_FONTGEN_ARGS)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${exe}" "-DGENERATOR_ARGS=${args}" -DOUT_OPTION=${out_option}
      -DCOMMITTED=${committed} -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${name}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fonts/regenerate.cmake)
  set_tests_properties(${name} PROPERTIES LABELS fonts_generated SKIP_REGULAR_EXPRESSION "fonts_generated skipped:")
endfunction()
lcd_fonts_generated_test(fonts_generated lcd_fontgen --out ${PROJECT_SOURCE_DIR}/lib/Fonts)
lcd_fonts_generated_test(text_fonts_generated lcd_ufontgen --shipped ${PROJECT_SOURCE_DIR}/lib/text/fonts)
