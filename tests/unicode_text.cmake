# Unicode text: the UTF-8 decoder, the text operations on hand-made fonts, and the shipped fonts.
lcd_add_test(unicode_text_test
  SOURCES unicode_text/utf8_test.cpp unicode_text/draw_text_test.cpp unicode_text/lookup_test.cpp LIBS lcd_text)
lcd_add_test(unicode_fonts_test SOURCES unicode_text/fonts_test.cpp
  LIBS lcd_ufonts)
