# The kernel panel test's host side (scripts/kernel-test runs it): the picture the virtual machine
# writes to each framebuffer, and the check of what the kernel's driver sent, replayed on the
# simulated module.
if(TARGET lcd_sim_api)
  add_executable(kernel_capture_replay ${CMAKE_CURRENT_LIST_DIR}/kernel/capture_replay.cpp)
  target_link_libraries(kernel_capture_replay PRIVATE panel_firmware_replay lcd_drivers lcd_paint
    lcd_warnings)
endif()
