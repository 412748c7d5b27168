# The host CPU of sending only what changed, and of sending a whole frame, beside memcmp and memcpy.
if(TARGET lcd_sim_api)
  lcd_add_bench(planner_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/planner_bench.cpp LIBS lcd_drivers lcd_paint lcd_message lcd_sim_api)
  # The planner is the driver's own, behind its public header.
  target_include_directories(planner_bench PRIVATE ${PROJECT_SOURCE_DIR}/lib/lcd)
endif()
