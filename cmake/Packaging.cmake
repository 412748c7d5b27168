# Debian packages with CPack, one per install component: `cpack -G DEB` in a build (scripts/package
# makes the builds). Components:
#   dev    -> libtouchlcd-dev: static libraries, headers, CMake package, pkg-config file
#   tools  -> touchlcd-tools: the programs (install(TARGETS ... COMPONENT tools)) and their systemd
#             units (install(FILES ... DESTINATION ${LCD_INSTALL_UNITDIR} COMPONENT tools)), not enabled
#   window -> libtouchlcd-window-dev: the simulator's live window (SDL2), on simulator builds
#   python -> python3-touchlcd: the Python package, once it installs with COMPONENT python
# A component without install rules makes no package.
set(CPACK_PACKAGE_NAME touchlcd)
set(CPACK_PACKAGE_VENDOR "The Touch LCD module software authors")
set(CPACK_PACKAGE_CONTACT "Touch LCD module software authors <touchlcd@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/touchlcd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(CMAKE_CROSSCOMPILING)
  # The architecture of the target, not of the machine that builds.
  set(lcd_deb_arch_of_aarch64 arm64)
  set(lcd_deb_arch_of_armv7l armhf)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${lcd_deb_arch_of_${CMAKE_SYSTEM_PROCESSOR}})
endif()

# Run-time dependencies of the programs: dpkg-shlibdeps on a native build. A cross build has no
# dpkg database of its target, so its list is written out here, and the package gate checks that it
# covers every library the programs load. Builds on the Pi need wiringPi's own package, release 3
# or later (it ships no shlibs file, so dpkg-shlibdeps cannot name its release).
if(NOT LCD_BOARD_IS_SIM)
  set(lcd_board_depends "wiringpi (>= 3)")
endif()
# Packages with programs or loadable modules in them, and what they need beyond the libraries.
set(lcd_binary_components TOOLS PYTHON)
set(lcd_extra_depends_TOOLS "${lcd_board_depends}")
# dpkg-shlibdeps finds the programs' libraries on a native build (lcd-touchd's libevdev,
# lcd-dashboard's toml++, lcd-view's libpng, libjpeg-turbo and giflib); a cross build names them.
if(CMAKE_CROSSCOMPILING)
  if(TARGET lcd-touchd)
    list(APPEND lcd_extra_depends_TOOLS "libevdev2 (>= 1.13)")
  endif()
  if(TARGET lcd-dashboard)
    list(APPEND lcd_extra_depends_TOOLS "libtomlplusplus3 (>= 3.3)")
  endif()
  if(TARGET lcd-view)
    list(APPEND lcd_extra_depends_TOOLS "libpng16-16 (>= 1.6)" "libjpeg62-turbo (>= 1:2.1)" "libgif7 (>= 5.2)")
  endif()
  list(JOIN lcd_extra_depends_TOOLS ", " lcd_extra_depends_TOOLS)
endif()
set(lcd_extra_depends_PYTHON "python3")
foreach(component ${lcd_binary_components})
  set(depends "${lcd_extra_depends_${component}}")
  if(CMAKE_CROSSCOMPILING)
    set(CPACK_DEBIAN_${component}_PACKAGE_SHLIBDEPS OFF)
    set(runtime "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12)")
    if(depends)
      string(PREPEND depends "${runtime}, ")
    else()
      set(depends "${runtime}")
    endif()
  else()
    set(CPACK_DEBIAN_${component}_PACKAGE_SHLIBDEPS ON)
  endif()
  set(CPACK_DEBIAN_${component}_PACKAGE_DEPENDS "${depends}")
endforeach()

# What the installed CMake package and pkg-config file ask for when a program links the libraries.
set(lcd_dev_depends "pkgconf | pkg-config")
foreach(package ${LCD_FIND_DEPENDENCIES})
  if(package STREQUAL PNG)
    string(APPEND lcd_dev_depends ", libpng-dev")
  elseif(package STREQUAL SDL2)
    string(APPEND lcd_dev_depends ", libsdl2-dev")
  elseif(package STREQUAL JPEG)
    string(APPEND lcd_dev_depends ", libjpeg62-turbo-dev")
  elseif(package STREQUAL GIF)
    string(APPEND lcd_dev_depends ", libgif-dev")
  elseif(package STREQUAL Freetype)
    string(APPEND lcd_dev_depends ", libfreetype-dev")
  endif()
endforeach()
if(lcd_board_depends)
  string(APPEND lcd_dev_depends ", ${lcd_board_depends}")
endif()

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtouchlcd-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${lcd_dev_depends}")
# Descriptions: the synopsis, then the long description (CPack indents its lines).
set(CPACK_DEBIAN_DEV_DESCRIPTION "touch LCD module libraries: canvas, fonts, drivers (development files)
Static libraries and C/C++ headers for a 172 x 320 touch LCD module on the
Raspberry Pi (JD9853 display on SPI, AXS5106L touch on I2C): an RGB565
canvas with shapes, bitmap fonts, BMP, PNG, JPEG and GIF loading, smooth
shapes, scaling and rotation, the display and touch
drivers, touch mapping and gestures. With a CMake package
(find_package(TouchLcd)) and a pkg-config file (touchlcd).")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME touchlcd-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "touch LCD module programs: demo, bring-up checker, panel firmware
The programs for a 172 x 320 touch LCD module on the Raspberry Pi: the
touch-paint demo, lcd-doctor (checks SPI, I2C, GPIO access, wiringPi and
the touch controller) and the other lcd-... commands, with systemd units
that are installed but not enabled.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME libtouchlcd-window-dev)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "libtouchlcd-dev (= ${PROJECT_VERSION}), libsdl2-dev")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "touch LCD module simulator's live window (development files)
The simulated touch LCD module shown live in an SDL2 window, the mouse as
the finger: a static library with its CMake targets and pkg-config module
(touchlcd-window), for programs built on libtouchlcd-dev.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-touchlcd)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "touch LCD module for Python 3
The Python package for a 172 x 320 touch LCD module on the Raspberry Pi.")

# The components that have install rules by now (Packaging.cmake comes last) make the packages.
get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
list(REMOVE_ITEM CPACK_COMPONENTS_ALL Unspecified)

# Each package's /usr/share/doc: the copyright file, a changelog and the lintian overrides.
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright DESTINATION ${doc} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc} COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/debian/${package}.lintian-overrides)
    install(FILES packaging/debian/${package}.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
      RENAME ${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()
# The copyright file, with the fonts' licence texts from LICENSES/ as its format wants them: each
# line indented by one space, an empty line as " .".
function(lcd_deb_licence_text file variable)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSES/${file} lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      set(line ".")
    endif()
    string(APPEND text " ${line}\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
lcd_deb_licence_text(OFL-1.1.txt LCD_LICENSE_OFL)
lcd_deb_licence_text(Bitstream-Vera.txt LCD_LICENSE_VERA)
configure_file(packaging/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
# gzip -n -9, as Debian policy wants it: no name or time in the header, so builds repeat.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz)

include(CPack)
