# The kernel panel driver's firmware files: written from the display's initialisation sequence,
# read back as the kernel reads them, and replayed on the simulated module as the driver sends them.
# How a test starts the command: through qemu-user on a cross build.
set(panel_firmware_run "'$<TARGET_FILE:lcd-panel-firmware>'")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(panel_firmware_run "'${CMAKE_CROSSCOMPILING_EMULATOR}' ${panel_firmware_run}")
endif()
lcd_add_test(panel_firmware_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/format_test.cpp
  LIBS lcd_panel_firmware_core)
target_compile_definitions(panel_firmware_test PRIVATE LCD_PANEL_FIRMWARE_RUN="${panel_firmware_run}")
if(TARGET lcd_sim_api)
  add_library(panel_firmware_replay STATIC ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/driver_replay.cpp)
  target_include_directories(panel_firmware_replay PUBLIC ${CMAKE_CURRENT_LIST_DIR}/panel_firmware)
  target_link_libraries(panel_firmware_replay PUBLIC lcd_panel_firmware_core lcd_sim_api PRIVATE lcd_paint lcd_drivers lcd_warnings)
  lcd_add_test(panel_firmware_replay_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/replay_test.cpp
    LIBS panel_firmware_replay lcd_drivers lcd_paint)
  target_compile_definitions(panel_firmware_replay_test PRIVATE
    LCD_PANEL_FIRMWARE_RUN="${panel_firmware_run}")
  # docs/panel-firmware.png: build/tests/panel_firmware_picture docs/panel-firmware.png
  add_executable(panel_firmware_picture ${CMAKE_CURRENT_LIST_DIR}/panel_firmware/rotations_picture.cpp)
  target_link_libraries(panel_firmware_picture PRIVATE panel_firmware_replay lcd_drivers lcd_paint lcd_fonts
    lcd_pngio lcd_warnings)
endif()
