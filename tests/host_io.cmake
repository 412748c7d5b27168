# The host helpers every program shares: outside text made safe for a message line, outside files
# read within a bound.
lcd_add_test(host_io_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_io/host_io_test.cpp LIBS lcd_host_io)
