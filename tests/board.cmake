# Board access layer on the simulated module: start-up order and lines, the failure path, pin modes,
# the SPI copy rule and the I2C transfers, checked on the bus recorder.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(board_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board/board_test.cpp
  LIBS lcd_config lcd_sim_api)
target_include_directories(board_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sim_support)
# The programs on a simulated board without GPIO access, PWM, SPI or I2C, as wiringPi 3.x fails there.
add_test(NAME board_failures
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/board/failures_test.sh
          $<TARGET_FILE:touch-paint> $<TARGET_FILE:showcase> $<TARGET_FILE:gestures>)
set_tests_properties(board_failures PROPERTIES TIMEOUT 120 LABELS board_test)
