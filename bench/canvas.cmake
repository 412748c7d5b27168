# The canvas's bulk operations and filled shapes beside memset/memcpy of the same bytes.
lcd_add_bench(canvas_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/canvas_bench.cpp LIBS lcd_paint lcd_icons)
