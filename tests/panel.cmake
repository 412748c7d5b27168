# lcd-panel against a real broker (Debian's mosquitto and its clients), on the simulated module.
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(TARGET lcd-panel AND TARGET lcd_sim_api AND LCD_PYTHON3 AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME panel_mqtt COMMAND ${LCD_PYTHON3} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_LIST_DIR}/panel/test_panel.py)
  set_tests_properties(panel_mqtt PROPERTIES TIMEOUT 600 LABELS panel ENVIRONMENT "LCD_BINARY_DIR=${PROJECT_BINARY_DIR}")
endif()
