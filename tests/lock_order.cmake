# The presenter's lock order: a thread that holds the SPI lock while a frame is on its way gets an
# error from jd9853_present_wait and DEV_ModuleExit instead of waiting for ever, on both clocks.
if(NOT TARGET lcd_sim_api)
  return()  # the scenario needs the simulated module
endif()
add_executable(lock_order_test ${CMAKE_CURRENT_LIST_DIR}/lock_order/lock_order_test.cpp)
target_link_libraries(lock_order_test PRIVATE lcd_drivers lcd_sim_api GTest::gtest GTest::gtest_main lcd_warnings)
foreach(clock virtual real)
  add_test(NAME lock_order_${clock} COMMAND lock_order_test)
  set_tests_properties(lock_order_${clock} PROPERTIES LABELS lock_order_test TIMEOUT 60
    ENVIRONMENT "LCD_SIM_CLOCK=${clock};LCD_SIM_PNG=")
endforeach()
