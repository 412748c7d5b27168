# The viewer on the committed animation: its frame times on the virtual clock, its touches.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: this needs the simulated module
endif()
lcd_add_test(viewer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/view/viewer_test.cpp LIBS lcd_view_core lcd_sim_api)
target_compile_definitions(viewer_test PRIVATE LCD_TEST_GIF="${CMAKE_CURRENT_LIST_DIR}/view/square.gif")
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  add_test(NAME view_program COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/view/view_test.py
    $<TARGET_FILE:lcd-view> ${CMAKE_CURRENT_LIST_DIR}/view/square.gif "${CMAKE_CROSSCOMPILING_EMULATOR}")
  set_tests_properties(view_program PROPERTIES LABELS view)
endif()
