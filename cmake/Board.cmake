# Chooses what the board layer links against: the real wiringPi on a Raspberry Pi,
# the simulated LCD module everywhere else. lib/ and examples/ never know which.
set(LCD_BOARD "auto" CACHE STRING "Board library: auto, wiringpi or sim")
set_property(CACHE LCD_BOARD PROPERTY STRINGS auto wiringpi sim)

if(NOT LCD_BOARD MATCHES "^(auto|wiringpi|sim)$")
  message(FATAL_ERROR "LCD_BOARD must be auto, wiringpi or sim (got '${LCD_BOARD}')")
endif()

# WIRINGPI_ROOT names the prefix of a wiringPi installed outside the standard places (a build of
# its own, or a cross build for the Pi); only that prefix is searched then.
set(WIRINGPI_ROOT "" CACHE PATH "Prefix of the wiringPi to link (include/, lib/); empty: the standard places")
if(NOT LCD_BOARD STREQUAL "sim")
  if(WIRINGPI_ROOT)
    set(wiringpi_where HINTS ${WIRINGPI_ROOT} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  else()
    set(wiringpi_where "")
  endif()
  find_path(WIRINGPI_INCLUDE_DIR wiringPi.h ${wiringpi_where} PATH_SUFFIXES include)
  find_library(WIRINGPI_LIBRARY wiringPi ${wiringpi_where} PATH_SUFFIXES lib)
endif()

if(LCD_BOARD STREQUAL "wiringpi" AND (NOT WIRINGPI_INCLUDE_DIR OR NOT WIRINGPI_LIBRARY))
  message(FATAL_ERROR
    "LCD_BOARD=wiringpi, but wiringPi was not found "
    "(header: ${WIRINGPI_INCLUDE_DIR}, library: ${WIRINGPI_LIBRARY}). "
    "Install wiringPi 3.x on the Raspberry Pi, point -DWIRINGPI_ROOT=<prefix> at one, "
    "or configure with -DLCD_BOARD=sim.")
endif()

add_library(lcd_board INTERFACE)
# The board's live window, for programs that want one: the simulator's when it is built, nothing on
# the real board (the panel is the window there).
add_library(lcd_window INTERFACE)
# What makes a program the demonstration on the simulator (the built-in touch script, played when no
# script is given, and the end after it); nothing on the real board.
add_library(lcd_demonstration INTERFACE)
if(LCD_BOARD STREQUAL "wiringpi" OR (LCD_BOARD STREQUAL "auto" AND WIRINGPI_INCLUDE_DIR AND WIRINGPI_LIBRARY))
  set(LCD_BOARD_IS_SIM OFF)
  find_package(Threads REQUIRED)
  # Installed users (the Debian package on the Pi) take wiringPi from the standard places, wherever
  # this build found it.
  target_include_directories(lcd_board INTERFACE $<BUILD_INTERFACE:${WIRINGPI_INCLUDE_DIR}>)
  target_link_libraries(lcd_board INTERFACE $<BUILD_INTERFACE:${WIRINGPI_LIBRARY}> $<INSTALL_INTERFACE:wiringPi>
    Threads::Threads)
  message(STATUS "Board: real wiringPi (${WIRINGPI_LIBRARY})")
else()
  set(LCD_BOARD_IS_SIM ON)
  target_link_libraries(lcd_board INTERFACE lcd_sim)
  message(STATUS "Board: simulated LCD module (sim/)")
endif()
