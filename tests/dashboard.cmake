# The dashboard's pages from a fake root on the simulated panel, its configuration errors, its
# swipes; the viewer's frame times and touches.
if(NOT TARGET lcd_sim_api OR NOT TARGET lcd_dashboard_core)
  return()  # built against the real wiringPi, or without toml++
endif()
lcd_add_test(dashboard_pages_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dashboard/pages_test.cpp
  LIBS lcd_dashboard_core lcd_sim_api)
target_compile_definitions(dashboard_pages_test PRIVATE LCD_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
