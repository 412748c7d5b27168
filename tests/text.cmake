# Text and number drawing.
lcd_add_test(text_test SOURCES text/text_test.cpp LIBS lcd_paint)
# The text model draws into the canvas model of the shape suites.
lcd_add_test(text_differential_test
  SOURCES text/text_differential_test.cpp text/text_model.cpp shapes/paint_model.cpp LIBS lcd_paint)
target_include_directories(text_differential_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shapes)
# Routes the library's malloc through the suite, which can make it fail.
lcd_add_test(text_alloc_test SOURCES text/text_alloc_test.cpp LIBS lcd_paint)
target_link_options(text_alloc_test PRIVATE -Wl,--wrap=malloc)
