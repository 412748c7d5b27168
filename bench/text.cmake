# Text drawing beside a plain loop that writes the same number of pixels; GB2312 screens through the
# Unicode path beside a screen of the two-byte font.
lcd_add_bench(text_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp
  LIBS lcd_paint lcd_text lcd_ufonts)
