# The gesture viewer and the showcase (examples/) on the simulated module, driven by touch scripts.
if(LCD_BOARD_IS_SIM)
  add_test(NAME examples_showcase_gestures
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/examples/showcase_gestures_test.sh
            $<TARGET_FILE:gestures> $<TARGET_FILE:showcase> ${CMAKE_CURRENT_LIST_DIR}/examples)
  set_tests_properties(examples_showcase_gestures PROPERTIES TIMEOUT 120 LABELS examples)
endif()
