# The live window is a library of its own, lcd_sim_window: a program that wants a window links it
# (the examples do, through lcd_window), and every other program carries no SDL2. It is built when
# SDL2 is found (Debian: libsdl2-dev) and LCD_BUILD_WINDOW is on; without it LCD_SIM_WINDOW=1 says
# so on standard error and the run goes on headless.
if(LCD_BUILD_WINDOW)
  find_package(SDL2 QUIET)
endif()
if(LCD_BUILD_WINDOW AND SDL2_FOUND)
  add_library(lcd_sim_window ${CMAKE_CURRENT_LIST_DIR}/window_sdl.cpp)
  # The window sees the module's headers (sim/ and sim/api/) and installs itself in its presenter.
  target_include_directories(lcd_sim_window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/api)
  target_link_libraries(lcd_sim_window PUBLIC lcd_sim PRIVATE lcd_colour lcd_warnings)
  if(TARGET SDL2::SDL2)
    target_link_libraries(lcd_sim_window PRIVATE SDL2::SDL2)
  else()
    target_include_directories(lcd_sim_window PRIVATE ${SDL2_INCLUDE_DIRS})
    target_link_libraries(lcd_sim_window PRIVATE ${SDL2_LIBRARIES})
  endif()
  # Nothing in a program calls the window: this symbol pulls its object out of the archive, and the
  # object's start-up installs the window.
  target_link_options(lcd_sim_window INTERFACE "LINKER:--undefined=lcd_sim_window_linked")
  if(LCD_PROGRAMS_WINDOW)
    target_link_libraries(lcd_window INTERFACE lcd_sim_window)
  endif()
  set(LCD_SIM_WINDOW_BUILT ON CACHE INTERNAL "The simulator has its SDL2 window")
  message(STATUS "Simulator window: lcd_sim_window, SDL2 ${SDL2_VERSION}")
else()
  set(LCD_SIM_WINDOW_BUILT OFF CACHE INTERNAL "The simulator has its SDL2 window")
  message(STATUS "Simulator window: not built (LCD_BUILD_WINDOW off or SDL2 not found)")
endif()
