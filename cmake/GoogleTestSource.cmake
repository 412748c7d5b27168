# GoogleTest built from source with the project's compiler. Cross builds need it, since the host's
# libgtest is of the wrong architecture; Debian's googletest package ships the sources.
if(CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(lcd_gtest_default /usr/src/googletest)
endif()
set(LCD_GTEST_SOURCE_DIR "${lcd_gtest_default}" CACHE PATH
    "GoogleTest sources to build with the project (empty: use the installed GoogleTest)")

if(LCD_BUILD_TESTS AND LCD_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${LCD_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # find_package(GTest) then finds the targets just made instead of the host's library.
  set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/gtest-from-source)
endif()
