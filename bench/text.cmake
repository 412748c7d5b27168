# Text drawing beside a plain loop that writes the same number of pixels.
lcd_add_bench(text_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp LIBS lcd_paint)
