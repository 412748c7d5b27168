# The simulator's live window, driven under Xvfb with xdotool and looked at with xwd. Skipped (77)
# when the window was not built (no SDL2) or a tool is missing; scripts/deps/window.txt installs them.
if(LCD_BOARD_IS_SIM)
  add_executable(xwd_pixel ${CMAKE_CURRENT_LIST_DIR}/window/xwd_pixel.cpp)
  target_link_libraries(xwd_pixel PRIVATE lcd_warnings)
  add_test(NAME sim_window_drag
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window/window_test.sh
            $<TARGET_FILE:touch-paint> $<TARGET_FILE:xwd_pixel> ${LCD_SIM_WINDOW_BUILT})
  set_tests_properties(sim_window_drag PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS window)
endif()
