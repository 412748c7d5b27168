# Partial updates and the frame presenter on the simulated module: what goes on the wire, read back
# by an independent decoder, for small changes, adversarial ones and random edit sequences.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(updates_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updates/changed_test.cpp ${CMAKE_CURRENT_LIST_DIR}/updates/present_test.cpp
  LIBS lcd_drivers lcd_paint lcd_sim_api)
target_include_directories(updates_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/updates ${CMAKE_CURRENT_LIST_DIR}/sim_support
  ${PROJECT_SOURCE_DIR}/sim)
