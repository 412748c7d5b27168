# RGB565 colours: the two alpha formulas against each other.
lcd_add_test(colour_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/colour/alpha_test.cpp LIBS lcd_colour)
