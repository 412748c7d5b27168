# Shapes: point blocks, line paths, rectangles, circle passes, range tests and messages.
lcd_add_test(shapes_test SOURCES shapes/shapes_test.cpp LIBS lcd_paint)
lcd_add_test(shapes_differential_test SOURCES shapes/shapes_differential_test.cpp shapes/paint_model.cpp
  LIBS lcd_paint)
# 4000 random sequences wherever the suite runs natively; a cross build's run under qemu-user, where
# each takes many times as long (this one test was five minutes of the cross gate), checks the first
# 500, the same seeds the native run starts with.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  target_compile_definitions(shapes_differential_test PRIVATE LCD_DIFFERENTIAL_SEQUENCES=500)
else()
  target_compile_definitions(shapes_differential_test PRIVATE LCD_DIFFERENTIAL_SEQUENCES=4000)
endif()
