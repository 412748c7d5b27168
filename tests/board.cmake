# Board access layer on the simulated module: start-up order and lines, the failure path, pin modes,
# the SPI copy rule and the I2C transfers, checked on the bus recorder.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(board_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board/board_test.cpp
  LIBS lcd_config lcd_sim_api)
target_include_directories(board_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sim_support)
