# Shapes: point blocks, line paths, rectangles, circle passes, range tests and messages.
lcd_add_test(shapes_test SOURCES shapes/shapes_test.cpp LIBS lcd_paint)
target_include_directories(shapes_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/canvas)
lcd_add_test(shapes_differential_test SOURCES shapes/shapes_differential_test.cpp shapes/paint_model.cpp
  LIBS lcd_paint)
