# The real touch-paint binary run on the simulated module with touch scripts on the virtual clock:
# its standard output byte for byte, the panel pictures it leaves and the bus trace.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(demo_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo/demo_test.cpp LIBS lcd_pngio)
target_compile_definitions(demo_test PRIVATE TOUCH_PAINT_BINARY="$<TARGET_FILE:touch-paint>")
add_dependencies(demo_test touch-paint)
