# A manual page for every installed program (COMPONENT tools, in share/man/man1, gzipped): the
# lcd-... programs' pages made by help2man from their --help (packaging/man-page), each with the
# hand-written part beside its sources (programs/<name>/<name>.h2m: NAME, FILES, SEE ALSO); the
# demo, which takes no arguments, has a page written by hand (packaging/touch-paint.1.in). A cross
# build runs the programs for their --help through its emulator. The date on the pages is the last
# commit's, so that builds of one commit give the same pages.
if(IS_ABSOLUTE ${LCD_INSTALL_UNITDIR})
  set(LCD_INSTALL_FULL_UNITDIR ${LCD_INSTALL_UNITDIR})
else()
  set(LCD_INSTALL_FULL_UNITDIR ${CMAKE_INSTALL_PREFIX}/${LCD_INSTALL_UNITDIR})
endif()
set(lcd_man_dir ${PROJECT_BINARY_DIR}/man)
set(lcd_man_epoch "$ENV{SOURCE_DATE_EPOCH}")
find_package(Git QUIET)
if(NOT lcd_man_epoch AND GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE lcd_man_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
# Rewritten only when the commit's time changes, so that a page is made again only then.
file(CONFIGURE OUTPUT ${lcd_man_dir}/epoch CONTENT "${lcd_man_epoch}\n")

set(lcd_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(lcd_man_epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${lcd_man_epoch})
endif()
string(TIMESTAMP LCD_MAN_DATE "%B %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${lcd_saved_epoch}")
configure_file(packaging/touch-paint.1.in ${lcd_man_dir}/touch-paint.1 @ONLY)
add_custom_command(OUTPUT ${lcd_man_dir}/touch-paint.1.gz
  COMMAND gzip -n -9 -k -f ${lcd_man_dir}/touch-paint.1
  DEPENDS ${lcd_man_dir}/touch-paint.1
  VERBATIM)
set(lcd_man_pages ${lcd_man_dir}/touch-paint.1.gz)

find_program(LCD_HELP2MAN help2man)
if(NOT LCD_HELP2MAN)
  message(STATUS "help2man not found (install help2man): the lcd-... programs get no manual pages")
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "no emulator for the target (qemu-user): the lcd-... programs get no manual pages")
else()
  file(GLOB lcd_program_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/*)
  foreach(dir ${lcd_program_dirs})
    get_filename_component(program ${dir} NAME)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(include ${dir}/${program}.h2m)
    if(NOT EXISTS ${include})
      message(FATAL_ERROR "${include} is missing: the NAME line of ${program}'s manual page, and what its --help "
        "does not say (FILES, SEE ALSO)")
    endif()
    configure_file(${include} ${lcd_man_dir}/${program}.h2m @ONLY)
    set(page ${lcd_man_dir}/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${lcd_man_epoch}
        ${PROJECT_SOURCE_DIR}/packaging/man-page ${page} ${lcd_man_dir}/${program}.h2m ${PROJECT_VERSION}
        $<TARGET_FILE:${program}> ${CMAKE_CROSSCOMPILING_EMULATOR}
      DEPENDS ${program} ${lcd_man_dir}/${program}.h2m ${PROJECT_SOURCE_DIR}/packaging/man-page ${lcd_man_dir}/epoch
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND lcd_man_pages ${page})
  endforeach()
endif()
add_custom_target(man_pages ALL DEPENDS ${lcd_man_pages})
install(FILES ${lcd_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
