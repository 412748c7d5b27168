# lcd-doctor on fake Raspberry Pi trees, one fault each, and on the simulated module with its faults.
lcd_add_test(doctor_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/doctor/doctor_test.cpp LIBS "")
target_compile_definitions(doctor_test PRIVATE LCD_DOCTOR="$<TARGET_FILE:lcd-doctor>")
add_dependencies(doctor_test lcd-doctor)
if(LCD_BOARD_IS_SIM)
  target_compile_definitions(doctor_test PRIVATE LCD_DOCTOR_SIMULATED)
endif()
