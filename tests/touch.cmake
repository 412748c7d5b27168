# Touch helpers: touch-to-canvas mapping (checked through Paint_SetPixel) and gesture recognition.
lcd_add_test(touch_map_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch/touch_map_test.cpp LIBS lcd_touch)
lcd_add_test(gesture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch/gesture_test.cpp LIBS lcd_touch)
# The gesture viewer and the showcase on the simulated module, driven by touch scripts.
if(LCD_BOARD_IS_SIM)
  add_test(NAME touch_programs
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/touch/programs_test.sh
            $<TARGET_FILE:gestures> $<TARGET_FILE:showcase> ${CMAKE_CURRENT_LIST_DIR}/touch)
  set_tests_properties(touch_programs PROPERTIES TIMEOUT 120 LABELS touch)
endif()
