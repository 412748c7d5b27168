# Hostile input: every program and tool given bad arguments, bad settings, bad files, outputs that
# cannot be written, kills and long spans, judged by status, message and what is left on disk.
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  add_test(NAME hostile
    COMMAND ${LCD_PYTHON3} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_LIST_DIR}/hostile)
  set(hostile_env "LCD_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(CMAKE_CXX_FLAGS MATCHES "sanitize")
    list(APPEND hostile_env LCD_SANITIZED=1)
  endif()
  if(CMAKE_CROSSCOMPILING)
    list(APPEND hostile_env LCD_EMULATED=1)
  endif()
  set_tests_properties(hostile PROPERTIES TIMEOUT 600 LABELS hostile ENVIRONMENT "${hostile_env}")
endif()
