# The touch UI: each widget driven by scripted touch on the simulated module (events, state and the
# panel against stored pictures), layout, themes, rotation, and what a refresh sends.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: these suites need the simulated module
endif()
lcd_add_test(ui_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/widgets_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ui/layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/render_test.cpp
  LIBS lcd_ui lcd_drivers lcd_touch_core lcd_sim_api lcd_pngio lcd_image_encoders lcd_bmp_files)
target_include_directories(ui_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ui ${CMAKE_CURRENT_LIST_DIR}/sim_support
  ${PROJECT_SOURCE_DIR}/lib/GUI)
