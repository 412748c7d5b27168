# The gesture icons: layout, button and symbol extents, smoothing, drawing through the canvas.
# examples/image.cpp is compiled into the suite (not linked from lcd_icons) so that sizeof sees
# each array's length.
lcd_add_test(icons_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/icons/icons_test.cpp LIBS lcd_paint)
target_include_directories(icons_test PRIVATE ${PROJECT_SOURCE_DIR}/examples)

# The committed examples/image.cpp is exactly what tools/icongen draws; skipped when the tools
# are not built.
set(icongen_exe "")
if(TARGET lcd_icongen)
  set(icongen_exe $<TARGET_FILE:lcd_icongen>)
endif()
add_test(NAME icons_generated
  COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${icongen_exe}" -DCOMMITTED=${PROJECT_SOURCE_DIR}/examples/image.cpp
    -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/icons_generated -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/icons/regenerate.cmake)
set_tests_properties(icons_generated PROPERTIES LABELS icons_generated SKIP_REGULAR_EXPRESSION "icons_generated skipped:")
