# Antialiased lines beside the plain line drawer, the same 1000 lines.
lcd_add_bench(smooth_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/smooth_bench.cpp LIBS lcd_smooth)
