# Display and touch drivers on the simulated module: the byte streams, their framing and waits, what
# the panel model shows, touch decoding and interrupt gating (fresh-state cases in child processes).
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(drivers_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/drivers/display_test.cpp ${CMAKE_CURRENT_LIST_DIR}/drivers/touch_test.cpp
  LIBS lcd_drivers lcd_sim_api)
target_include_directories(drivers_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sim_support)
