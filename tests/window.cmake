# The simulator's live window, driven under Xvfb with xdotool and looked at with xwd. Skipped (77)
# when the window was not built (no SDL2) or a tool is missing; scripts/deps/window.txt installs them.
if(LCD_BOARD_IS_SIM AND LCD_SIM_WINDOW_BUILT)
  find_package(X11 REQUIRED)
  add_executable(xwd_pixel ${CMAKE_CURRENT_LIST_DIR}/window/xwd_pixel.cpp)
  target_link_libraries(xwd_pixel PRIVATE lcd_warnings)
  add_executable(x_close ${CMAKE_CURRENT_LIST_DIR}/window/x_close.cpp)
  target_include_directories(x_close PRIVATE ${X11_INCLUDE_DIR})
  target_link_libraries(x_close PRIVATE ${X11_LIBRARIES} lcd_warnings)
  add_test(NAME sim_window_drag
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window/window_test.sh
            $<TARGET_FILE:touch-paint> $<TARGET_FILE:xwd_pixel> $<TARGET_FILE:x_close>)
elseif(LCD_BOARD_IS_SIM)
  add_test(NAME sim_window_drag COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window/window_test.sh)
endif()
if(TEST sim_window_drag)
  set_tests_properties(sim_window_drag PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS window)
endif()
