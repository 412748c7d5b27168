# The dashboard's pages from a fake root on the simulated panel, its configuration errors, its
# swipes.
if(NOT TARGET lcd_sim_api OR NOT TARGET lcd_dashboard_core)
  return()  # built against the real wiringPi, or without toml++
endif()
lcd_add_test(dashboard_pages_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dashboard/pages_test.cpp
  LIBS lcd_dashboard_core lcd_sim_api)
target_compile_definitions(dashboard_pages_test PRIVATE LCD_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
lcd_add_test(dashboard_config_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dashboard/config_test.cpp LIBS lcd_dashboard_core)
target_compile_definitions(dashboard_config_test PRIVATE
  LCD_EXAMPLE_CONFIG="${PROJECT_SOURCE_DIR}/programs/lcd-dashboard/lcd-dashboard.toml")
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  add_test(NAME dashboard_program COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/dashboard/dashboard_test.py
    $<TARGET_FILE:lcd-dashboard> ${CMAKE_CURRENT_LIST_DIR}/dashboard/root "${CMAKE_CROSSCOMPILING_EMULATOR}")
  set_tests_properties(dashboard_program PROPERTIES LABELS dashboard)
endif()
