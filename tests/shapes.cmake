# Shapes: point blocks, line paths, rectangles, circle passes, range tests and messages.
lcd_add_test(shapes_test SOURCES shapes/shapes_test.cpp LIBS lcd_paint)
lcd_add_test(shapes_differential_test SOURCES shapes/shapes_differential_test.cpp shapes/paint_model.cpp
  LIBS lcd_paint)
