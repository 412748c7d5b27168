# Touch helpers: touch-to-canvas mapping (checked through Paint_SetPixel), the finger tracker and
# gesture recognition.
lcd_add_test(touch_map_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch/touch_map_test.cpp LIBS lcd_touch_core)
lcd_add_test(gesture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch/gesture_test.cpp LIBS lcd_touch_core)
lcd_add_test(touch_track_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch/touch_track_test.cpp LIBS lcd_touch_core)
