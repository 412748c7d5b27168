# Scaled and rotated images, and canvas regions read back.
lcd_add_test(transform_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform/transform_test.cpp LIBS lcd_transform)
lcd_add_test(transform_rows_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform/rows_test.cpp LIBS lcd_transform)
