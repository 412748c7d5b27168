# Idle power on the simulated module's virtual clock: backlight levels over time, the panel's sleep
# and wake commands on the bus, the waking touch kept from the gesture recogniser.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(idle_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/idle/idle_test.cpp LIBS lcd_idle lcd_sim_api)
target_include_directories(idle_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sim_support)
