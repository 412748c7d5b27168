# The touch UI: host CPU per refresh, memory per widget, and on the simulated module with the Pi 4
# bus model on the virtual clock, what dragging a slider and scrolling the 1000-row list send and
# how soon the panel shows a touch.
if(TARGET lcd_sim_api)
  lcd_add_bench(ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp LIBS lcd_ui lcd_drivers lcd_touch_core lcd_sim_api)
endif()
