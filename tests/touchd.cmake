# The touch daemon: its event stream for scripted reports, the controller on the simulated module,
# the uinput device read back through libevdev (where /dev/uinput is there), its failure lines.
if(NOT TARGET lcd-touchd)
  return()  # built without libevdev
endif()
lcd_add_test(touchd_stream_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touchd/multitouch_test.cpp
  LIBS lcd_touchd_io)
lcd_add_test(touchd_uinput_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touchd/uinput_test.cpp LIBS lcd_touchd_io)
if(TARGET lcd_sim_api)
  lcd_add_test(touchd_controller_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/touchd/controller_test.cpp
    LIBS lcd_touchd_io lcd_sim_api)
  target_include_directories(touchd_controller_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sim_support)
endif()
if(LCD_BOARD_IS_SIM)
  set(touchd_board sim)
else()
  set(touchd_board wiringpi)
endif()
add_test(NAME touchd_daemon
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/touchd/daemon_test.sh $<TARGET_FILE:lcd-touchd> ${touchd_board}
          ${CMAKE_CURRENT_LIST_DIR}/touchd "${CMAKE_CROSSCOMPILING_EMULATOR}")
set_tests_properties(touchd_daemon PROPERTIES TIMEOUT 60 LABELS touchd)
