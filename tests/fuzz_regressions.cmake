# Every seed and every past finding of the fuzz targets in fuzz/, replayed through the same harness
# code in the ordinary build (and so under the sanitizer and cross builds too).
foreach(target bmp draw text png jpeg gif)
  lcd_add_test(fuzz_replay_${target}
    SOURCES ${PROJECT_SOURCE_DIR}/fuzz/${target}_fuzz.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_test.cpp
    LIBS lcd_bmp lcd_image lcd_paint lcd_fonts)
  target_include_directories(fuzz_replay_${target} PRIVATE ${PROJECT_SOURCE_DIR}/lib/image)
  target_compile_definitions(fuzz_replay_${target} PRIVATE
    FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus/${target}"
    FUZZ_REGRESSION_DIR="${PROJECT_SOURCE_DIR}/fuzz/regressions/${target}")
endforeach()
target_link_libraries(fuzz_replay_text PRIVATE lcd_text lcd_ufonts)
if(TARGET lcd_panel_core AND TARGET lcd_dashboard_core)
  foreach(target panel config)
    lcd_add_test(fuzz_replay_${target}
      SOURCES ${PROJECT_SOURCE_DIR}/fuzz/${target}_fuzz.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_test.cpp
      LIBS lcd_panel_core lcd_paint)
    target_compile_definitions(fuzz_replay_${target} PRIVATE
      PANEL_PAGES_FILE="${PROJECT_SOURCE_DIR}/programs/lcd-panel/lcd-panel.toml"
      FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus/${target}"
      FUZZ_REGRESSION_DIR="${PROJECT_SOURCE_DIR}/fuzz/regressions/${target}")
  endforeach()
  target_link_libraries(fuzz_replay_config PRIVATE lcd_dashboard_core)
endif()
