# Antialiased shapes and alpha blending: distance formulas, the blending formula, canvas mapping.
lcd_add_test(smooth_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/smooth/smooth_test.cpp LIBS lcd_smooth)
lcd_add_test(smooth_rows_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/smooth/rows_test.cpp LIBS lcd_smooth)
target_include_directories(smooth_rows_test PRIVATE ${PROJECT_SOURCE_DIR}/lib/smooth)
