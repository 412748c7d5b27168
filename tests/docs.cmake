# The documentation: every runnable block of README.md and docs/**/*.md run on the simulator, a test
# per page, the pictures in docs/ checked against what the programs draw now (the docs_pictures
# target makes those again), and the lists of picture formats in the tree against the table. All but
# the last need every program the pages name, built natively.
find_program(LCD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LCD_PYTHON3)
  # Words only: every list of picture formats in the tree against the one table of them.
  add_test(NAME docs_format_lists COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/docs/format_lists.py ${PROJECT_SOURCE_DIR})
  set_tests_properties(docs_format_lists PROPERTIES LABELS docs)
endif()
if(NOT TARGET lcd_sim_api OR CMAKE_CROSSCOMPILING)
  return()  # the pages' commands run the programs of a native build on the simulated module
endif()
set(docs_programs lcd-dashboard lcd-view lcd-touchd lcd-doctor lcd-panel lcd-panel-firmware image-gallery img2c lcd_fontsheet)
foreach(program ${docs_programs})
  if(NOT TARGET ${program})
    list(APPEND docs_missing ${program})
  endif()
endforeach()
if(docs_missing OR NOT LCD_PYTHON OR NOT LCD_PYTHON3)
  message(STATUS "Documentation tests: left out (not built: ${docs_missing} ${LCD_PYTHON})")
  return()
endif()
file(GLOB_RECURSE docs_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(page ${PROJECT_SOURCE_DIR}/README.md ${docs_pages})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${page})
  string(REGEX REPLACE "[/.]" "_" name "${name}")
  add_test(NAME docs_blocks_${name} COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/docs/run_blocks.py
    ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${page})
  set_tests_properties(docs_blocks_${name} PROPERTIES LABELS docs)
endforeach()
add_test(NAME docs_pictures COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/docs/pictures.py check
  ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_tests_properties(docs_pictures PROPERTIES LABELS docs)
add_custom_target(docs_pictures
  COMMAND ${LCD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/docs/pictures.py write ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
  DEPENDS hello touch-paint paint showcase gestures ui-settings ui-thermostat ui-long_list ui-media ${docs_programs} $<TARGET_NAME_IF_EXISTS:panel_firmware_picture>
    $<TARGET_NAME_IF_EXISTS:panel_climate_picture> touchlcd_python
  COMMENT "Making the pictures in docs/ again" VERBATIM)
