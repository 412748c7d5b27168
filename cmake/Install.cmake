# `cmake --install`: the libraries with their public headers, the demo, a CMake package
# (find_package(TouchLcd), targets TouchLcd::<name>) and a pkg-config file (touchlcd).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LCD_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/touchlcd)
set(LCD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TouchLcd)

# Installed libraries by exported name (target lcd_<name>), users first. The libraries are static,
# so everything they link goes too: the board (with the simulator and its PNG output on a sim
# build, so that the drivers link) and the warning-flags target, a private link-only dependency.
# The shipped Unicode fonts are the rows of lib/text/fonts/registry.tsv.
get_property(lcd_ufont_exports GLOBAL PROPERTY LCD_UFONT_NAMES)
list(TRANSFORM lcd_ufont_exports PREPEND font_)
list(JOIN lcd_ufont_exports ", " LCD_UFONT_EXPORT_TEXT)
set(lcd_exports ui idle touch touch_core touch_point icons bmp image transform smooth ufonts ${lcd_ufont_exports}
  text blend paint colour fonts drivers jd9853_init config message message_emit board warnings)
# The simulator and its host helpers go along for linking only: no user includes their headers.
set(lcd_link_only sim pngio host_io)
if(LCD_BOARD_IS_SIM)
  list(APPEND lcd_exports ${lcd_link_only})
endif()
if(TARGET lcd_font_file)
  list(INSERT lcd_exports 0 font_file)
endif()

set(lcd_export_targets "")
foreach(name ${lcd_exports})
  set(target lcd_${name})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  list(APPEND lcd_export_targets ${target})
  # Include folders in the tree hold for this build only; installed users get LCD_INSTALL_INCLUDEDIR.
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set(wrapped "")
    foreach(dir ${dirs})
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" in_source)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${dir}" in_binary)
      if(in_source AND NOT name IN_LIST lcd_link_only)
        message(FATAL_ERROR "cmake/Install.cmake: ${target} puts ${dir} on its users' include path, with "
          "the private headers beside its sources; name its public headers with lcd_public_headers")
      endif()
      if(in_source OR in_binary)
        set(dir "$<BUILD_INTERFACE:${dir}>")
      endif()
      list(APPEND wrapped "${dir}")
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")
  endif()
endforeach()

# The libraries are C++ inside: a program linked by the C compiler (a C-only CMake project) needs
# the C++ runtime and libm after them, which the C++ compiler adds by itself.
foreach(target ${lcd_export_targets})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES $<INSTALL_INTERFACE:stdc++> $<INSTALL_INTERFACE:m>)
  endif()
endforeach()

# What the installed package must find for the libraries it links: CMake package and pkg-config
# module of each imported target that an installed library links, from the table of system
# libraries. A target missing there stops the configuration, so that no package is installed that
# its users cannot link.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/libraries.txt lcd_library_rows REGEX "^[^#]")
set(lcd_known_imports "")
foreach(row ${lcd_library_rows})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(GET row 0 target)
  list(APPEND lcd_known_imports ${target})
  string(MAKE_C_IDENTIFIER ${target} key)
  foreach(column package module debian)
    list(POP_FRONT row)
    list(GET row 0 value)
    if(value STREQUAL "-")
      set(value "")
    endif()
    set(lcd_import_${column}_of_${key} "${value}")
  endforeach()
endforeach()
set(LCD_FIND_DEPENDENCIES "")
set(LCD_PC_REQUIRES "")
set(LCD_DEV_DEPENDS "")
foreach(target ${lcd_export_targets})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface_links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(NOT link MATCHES "::")
      continue()
    endif()
    if(NOT link IN_LIST lcd_known_imports)
      message(FATAL_ERROR "cmake/Install.cmake: ${target} links ${link}; add it to packaging/libraries.txt")
    endif()
    string(MAKE_C_IDENTIFIER ${link} key)
    list(APPEND LCD_FIND_DEPENDENCIES ${lcd_import_package_of_${key}})
    list(APPEND LCD_PC_REQUIRES ${lcd_import_module_of_${key}})
    list(APPEND LCD_DEV_DEPENDS ${lcd_import_debian_of_${key}})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES LCD_FIND_DEPENDENCIES)
list(REMOVE_DUPLICATES LCD_PC_REQUIRES)
list(REMOVE_DUPLICATES LCD_DEV_DEPENDS)
list(REMOVE_ITEM LCD_PC_REQUIRES "")
list(JOIN LCD_PC_REQUIRES " " LCD_PC_REQUIRES)

# Components, one Debian package each (cmake/Packaging.cmake): dev (libraries, headers, CMake
# package, pkg-config) and tools (the programs and their systemd units).
install(TARGETS ${lcd_export_targets} EXPORT TouchLcdTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${LCD_INSTALL_INCLUDEDIR})
install(TARGETS touch-paint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
configure_file(packaging/touch-paint.service.in ${PROJECT_BINARY_DIR}/touch-paint.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/touch-paint.service DESTINATION ${LCD_INSTALL_UNITDIR} COMPONENT tools)
# The public headers, as each installed library lists them (cmake/PublicHeaders.cmake).
set(lcd_public_headers "")
foreach(target ${lcd_export_targets})
  get_target_property(headers ${target} LCD_PUBLIC_HEADERS)
  if(headers)
    list(APPEND lcd_public_headers ${headers})
  endif()
endforeach()
list(REMOVE_DUPLICATES lcd_public_headers)
install(FILES ${lcd_public_headers} DESTINATION ${LCD_INSTALL_INCLUDEDIR} COMPONENT dev)

if(LCD_BOARD_IS_SIM)
  set(LCD_BOARD_NAME sim)
else()
  set(LCD_BOARD_NAME wiringpi)
endif()
install(EXPORT TouchLcdTargets NAMESPACE TouchLcd:: DESTINATION ${LCD_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(cmake/TouchLcdConfig.cmake.in ${PROJECT_BINARY_DIR}/TouchLcdConfig.cmake
  INSTALL_DESTINATION ${LCD_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TouchLcdConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TouchLcdConfig.cmake ${PROJECT_BINARY_DIR}/TouchLcdConfigVersion.cmake
  DESTINATION ${LCD_INSTALL_CMAKEDIR} COMPONENT dev)

# pkg-config: one package, every library in link order (static archives), then what they need.
set(LCD_PC_LIBS "")
foreach(name ${lcd_exports})
  get_target_property(type lcd_${name} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND LCD_PC_LIBS -llcd_${name})
  endif()
endforeach()
list(JOIN LCD_PC_LIBS " " LCD_PC_LIBS)
if(NOT LCD_BOARD_IS_SIM)
  string(APPEND LCD_PC_LIBS " -lwiringPi")
endif()
file(RELATIVE_PATH LCD_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(cmake/touchlcd.pc.in ${PROJECT_BINARY_DIR}/touchlcd.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/touchlcd.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The simulator's window is a component of its own (`--component window`), with its own export file
# and pkg-config module: only it needs SDL2, so a package installed without it does not.
if(TARGET lcd_sim_window)
  set_target_properties(lcd_sim_window PROPERTIES EXPORT_NAME sim_window)
  install(TARGETS lcd_sim_window EXPORT TouchLcdWindowTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT window)
  install(EXPORT TouchLcdWindowTargets NAMESPACE TouchLcd:: DESTINATION ${LCD_INSTALL_CMAKEDIR} COMPONENT window)
  configure_file(cmake/touchlcd-window.pc.in ${PROJECT_BINARY_DIR}/touchlcd-window.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/touchlcd-window.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT window)
endif()
