# The simulator's own parts, each on its own: the parsers, the display and touch models, the buses,
# the bus-time model and the interrupt hand-off. Labelled "sim"; the interrupt cases also "interrupt".
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: there is no simulator to test
endif()
lcd_add_test(sim_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim/parsers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim/display_model_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sim/touch_model_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim/bus_time_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/sim/buses_test.cpp
  LIBS lcd_sim_api
  LABELS sim)
lcd_add_test(sim_interrupt_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim/interrupts_test.cpp
  LIBS lcd_sim_api
  LABELS sim interrupt)
# The parts' own headers, beside the test API, and the host helpers they use.
target_include_directories(sim_test PRIVATE ${PROJECT_SOURCE_DIR}/sim)
target_include_directories(sim_interrupt_test PRIVATE ${PROJECT_SOURCE_DIR}/sim)
target_link_libraries(sim_test PRIVATE lcd_host_io)
target_link_libraries(sim_interrupt_test PRIVATE lcd_host_io)
# No test program but the window's carries SDL2. ldd reads only the build machine's programs.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME sim_tests_load_no_sdl COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sim/no_sdl_test.sh ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(sim_tests_load_no_sdl PROPERTIES LABELS sim)
endif()
