# Scaling a full canvas, bilinear and nearest, and turning one, beside a plain copy of as many pixels.
lcd_add_bench(transform_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform_bench.cpp LIBS lcd_transform)
