# Partial updates and the frame presenter on the simulated module: what goes on the wire, read back
# by an independent decoder, for small changes, adversarial ones and random edit sequences; the
# presenter's thread hand-off (also under ThreadSanitizer, label present_test).
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
foreach(suite changed present planner)
  lcd_add_test(${suite}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/updates/${suite}_test.cpp
    LIBS lcd_drivers lcd_paint lcd_sim_api)
  target_include_directories(${suite}_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/updates
    ${CMAKE_CURRENT_LIST_DIR}/sim_support ${PROJECT_SOURCE_DIR}/sim)
endforeach()
# The planner is the driver's own, behind its public header.
target_include_directories(planner_test PRIVATE ${PROJECT_SOURCE_DIR}/lib/lcd)
