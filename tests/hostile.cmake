# Hostile input: every program and tool given bad arguments, bad settings, bad files, outputs that
# cannot be written, kills and long spans, judged by status, message and what is left on disk.
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  set(hostile_env "LCD_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(CMAKE_CXX_FLAGS MATCHES "sanitize")
    list(APPEND hostile_env LCD_SANITIZED=1)
  endif()
  if(CMAKE_CROSSCOMPILING)
    list(APPEND hostile_env LCD_EMULATED=1)
  endif()
  # Parts that run side by side: a file each, the kills one program each.
  set(hostile_parts "tools:test_tools.py" "sim:test_sim.py" "programs:test_programs.py" "options:test_options.py" "kills_demo:test_kills.py -k demo"
                    "kills_showcase:test_kills.py -k showcase" "kills_gestures:test_kills.py -k gestures")
  foreach(part ${hostile_parts})
    string(REGEX REPLACE ":.*" "" name "${part}")
    string(REGEX REPLACE "^[^:]*:" "" args "${part}")
    separate_arguments(args)
    list(TRANSFORM args PREPEND ${CMAKE_CURRENT_LIST_DIR}/hostile/ REGEX "[.]py$")
    add_test(NAME hostile_${name} COMMAND ${LCD_PYTHON3} -m pytest -q -p no:cacheprovider ${args})
    set_tests_properties(hostile_${name} PROPERTIES TIMEOUT 600 LABELS hostile ENVIRONMENT "${hostile_env}")
  endforeach()
endif()
