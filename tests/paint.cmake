# The paint example on the simulated module: strokes of both fingers as lines, broken by a lift.
if(NOT TARGET lcd_sim_api)
  return()  # built against the real wiringPi: this needs the simulated module
endif()
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  add_test(NAME paint_strokes COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/paint/paint_test.py $<TARGET_FILE:paint>)
  set_tests_properties(paint_strokes PROPERTIES LABELS paint)
endif()
