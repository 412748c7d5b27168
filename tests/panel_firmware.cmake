# The kernel panel driver's firmware files: written from the display's initialisation sequence,
# read back as the kernel reads them, and replayed on the simulated module as the driver sends them.
lcd_add_test(panel_firmware_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/format_test.cpp
  LIBS lcd_panel_firmware_core)
target_compile_definitions(panel_firmware_test PRIVATE LCD_PANEL_FIRMWARE="$<TARGET_FILE:lcd-panel-firmware>")
if(TARGET lcd_sim_api)
  lcd_add_test(panel_firmware_replay_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/replay_test.cpp
    LIBS lcd_panel_firmware_core lcd_drivers lcd_paint lcd_sim_api)
  target_compile_definitions(panel_firmware_replay_test PRIVATE
    LCD_PANEL_FIRMWARE="$<TARGET_FILE:lcd-panel-firmware>")
endif()
