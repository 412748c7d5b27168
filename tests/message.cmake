# The message sink: every line the library says reaches it and nothing else, and the default sink
# prints those lines as they were said.
if(NOT TARGET lcd_sim_api)
  return()  # the scenario brings up the simulated module
endif()
lcd_add_test(message_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/message/message_test.cpp
  LIBS lcd_drivers lcd_bmp lcd_image lcd_sim_api)
# Nothing in the libraries prints but the default sink: a new printf there would bypass every sink.
add_test(NAME library_prints_only_through_the_sink
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/message/prints_test.sh ${PROJECT_SOURCE_DIR}/lib)
set_tests_properties(library_prints_only_through_the_sink PROPERTIES LABELS message_test)
