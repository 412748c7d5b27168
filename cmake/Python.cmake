# Whether to build the Python package. Its extension module is a shared object that links the
# static libraries, so they are compiled position-independent when it is built.
set(LCD_PYTHON OFF)
if(NOT LCD_BUILD_PYTHON STREQUAL "OFF")
  # The system's interpreter is the one with the Debian packages the package uses (numpy, Pillow),
  # whatever else comes first on PATH; -DPython3_EXECUTABLE=... picks another.
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  # A cross build makes the module for the target's CPython of the same version as the interpreter
  # here, with Debian's multiarch headers of the target (libpython3.X-dev:arm64): only when asked
  # for, since its tests cannot load it here.
  set(lcd_python_cross OFF)
  if(CMAKE_CROSSCOMPILING AND LCD_BUILD_PYTHON STREQUAL "ON" AND EXISTS "${Python3_EXECUTABLE}")
    set(lcd_python_cross ON)
    execute_process(COMMAND ${Python3_EXECUTABLE} -c
        "import sysconfig; print(sysconfig.get_path('include')); print(sysconfig.get_config_var('EXT_SUFFIX')); print(sysconfig.get_config_var('MULTIARCH'))"
      OUTPUT_VARIABLE lcd_python_host OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" lcd_python_host "${lcd_python_host}")
    list(GET lcd_python_host 0 lcd_python_include)
    list(GET lcd_python_host 1 lcd_python_suffix)
    list(GET lcd_python_host 2 lcd_python_multiarch)
    set(Python3_INCLUDE_DIR ${lcd_python_include} CACHE PATH "Python headers (the multiarch ones of the target)")
    get_filename_component(lcd_python_name ${lcd_python_include} NAME)
    if(NOT EXISTS /usr/include/${CMAKE_LIBRARY_ARCHITECTURE}/${lcd_python_name}/pyconfig.h)
      message(FATAL_ERROR "LCD_BUILD_PYTHON=ON in a cross build needs the target's Python headers "
                          "(Debian: lib${lcd_python_name}-dev:<architecture>)")
    endif()
  endif()
  if(CMAKE_CROSSCOMPILING AND LCD_BUILD_PYTHON STREQUAL "AUTO")
    message(STATUS "Python package: left out of a cross build (-DLCD_BUILD_PYTHON=ON makes it for the target)")
  else()
    find_package(Python3 COMPONENTS Interpreter Development.Module)
    if(Python3_FOUND)
      find_package(pybind11 CONFIG)
    endif()
  endif()
  if(lcd_python_cross AND pybind11_FOUND)
    string(REPLACE "${lcd_python_multiarch}" "${CMAKE_LIBRARY_ARCHITECTURE}" lcd_python_suffix "${lcd_python_suffix}")
    set(PYTHON_MODULE_EXTENSION ${lcd_python_suffix} CACHE INTERNAL "" FORCE)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(LCD_PYTHON ON)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  elseif(LCD_BUILD_PYTHON STREQUAL "ON")
    message(FATAL_ERROR "LCD_BUILD_PYTHON=ON needs Python 3 with its headers and pybind11 "
                        "(Debian: python3-dev pybind11-dev)")
  elseif(NOT CMAKE_CROSSCOMPILING)
    message(STATUS "Python package: left out (needs python3-dev and pybind11-dev)")
  endif()
endif()
