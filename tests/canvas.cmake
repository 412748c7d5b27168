# The canvas: mapping, pixel layouts, whole-buffer operations and their messages.
lcd_add_test(canvas_test SOURCES canvas/canvas_test.cpp LIBS lcd_paint)
# The canvas pictures come with the tools.
if(TARGET lcd_canvas_png)
  lcd_add_test(canvas_png_test SOURCES canvas/canvas_png_test.cpp LIBS lcd_canvas_png)
endif()
