# Debian packages with CPack, one per install component: `cpack -G DEB` in a build, then
# packaging/deb-finish (scripts/package does both). Components:
#   dev    -> libtouchlcd-dev: static libraries, headers, CMake package, pkg-config file
#   tools  -> touchlcd-tools: the programs (install(TARGETS ... COMPONENT tools)) and their systemd
#             units (install(FILES ... DESTINATION ${LCD_INSTALL_UNITDIR} COMPONENT tools)), not enabled
#   window -> libtouchlcd-window-dev: the simulator's live window (SDL2), on simulator builds
#   python -> python3-touchlcd: the Python package (a cross build makes it with LCD_BUILD_PYTHON=ON)
# A component without install rules makes no package.
set(CPACK_PACKAGE_NAME touchlcd)
set(CPACK_PACKAGE_VENDOR "The Touch LCD module software authors")
set(CPACK_PACKAGE_CONTACT "Touch LCD module software authors <touchlcd@example.org>")
# The version of a tagged release (v0.1.0) is the project's; between releases the commit's date and
# name follow it (0.1.0+git20261221.e5f7bdb), so that apt sees each commit's packages as newer than
# the last ones and a rebuild of one commit as the same.
set(LCD_PACKAGE_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} describe --tags --exact-match --match v${PROJECT_VERSION}
    RESULT_VARIABLE lcd_untagged OUTPUT_QUIET ERROR_QUIET)
  # Commit time in UTC: the time of day orders two commits of one day.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1
      "--date=format-local:%Y%m%d.%H%M%S|%a, %d %b %Y %H:%M:%S +0000" --format=%cd|%h
    OUTPUT_VARIABLE lcd_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(lcd_untagged AND lcd_commit)
    string(REPLACE "|" ";" lcd_commit "${lcd_commit}")
    list(GET lcd_commit 0 lcd_commit_stamp)
    list(GET lcd_commit 1 lcd_commit_date)
    list(GET lcd_commit 2 lcd_commit_hash)
    string(APPEND LCD_PACKAGE_VERSION "+git${lcd_commit_stamp}.${lcd_commit_hash}")
  endif()
endif()
set(CPACK_PACKAGE_VERSION ${LCD_PACKAGE_VERSION})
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

# Run-time dependencies: packaging/deb-finish derives them from the binaries of each package, for
# every architecture (dpkg-shlibdeps against the target's multiarch libraries, the Python ABI from the
# extension's name), as debhelper would; here only what no binary says. wiringPi's library comes
# from the wiringPi project's own package, release 3 or later, which has no shlibs file to name it.
if(NOT LCD_BOARD_IS_SIM)
  set(lcd_board_depends "wiringpi (>= 3)")
endif()
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${lcd_board_depends}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${lcd_board_depends}")
# Pictures from Pillow images are what the examples show; numpy arrays are for those who have them.
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-pil")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-numpy")

# What the installed CMake package and pkg-config file ask for when a program links the libraries:
# their link interface ends in the C++ runtime and libm of this compiler (cmake/Install.cmake), so
# a C program links them too.
string(REGEX MATCH "^[0-9]+" lcd_gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
set(lcd_dev_depends "libc6-dev | libc-dev, libstdc++-${lcd_gcc_major}-dev, pkgconf | pkg-config")
# The system libraries' development packages (packaging/libraries.txt, through cmake/Install.cmake).
foreach(package ${LCD_DEV_DEPENDS})
  string(APPEND lcd_dev_depends ", ${package}")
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
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "libtouchlcd-dev (= ${LCD_PACKAGE_VERSION}), ${lcd_import_debian_of_SDL2__SDL2}")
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
# The changelog, with an entry for a build between releases on top; gzip -n -9, as Debian policy
# wants it: no name or time in the header, so builds repeat.
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/changelog lcd_changelog)
if(NOT LCD_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  string(PREPEND lcd_changelog "touchlcd (${LCD_PACKAGE_VERSION}) unstable; urgency=medium

  * Built from commit ${lcd_commit_hash}, after release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${lcd_commit_date}

")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog "${lcd_changelog}")
execute_process(COMMAND gzip -n -9 -f ${PROJECT_BINARY_DIR}/debian/changelog)

include(CPack)
