# The message sink: every line the library says reaches it and nothing else, and the default sink
# prints those lines as they were said.
if(NOT TARGET lcd_sim_api)
  return()  # the scenario brings up the simulated module
endif()
lcd_add_test(message_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/message/message_test.cpp
  LIBS lcd_drivers lcd_bmp lcd_image lcd_sim_api)
