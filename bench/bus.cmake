# Bus cost of the display and touch operations on the simulated module, with the time a Pi would take.
if(TARGET lcd_sim_api)
  lcd_add_bench(bus_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bus_bench.cpp LIBS lcd_drivers lcd_paint lcd_message lcd_sim_api)
  target_include_directories(bus_bench PRIVATE ${PROJECT_SOURCE_DIR}/sim)
endif()
