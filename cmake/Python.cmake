# Whether to build the Python package. Its extension module is a shared object that links the
# static libraries, so they are compiled position-independent when it is built.
set(LCD_PYTHON OFF)
if(NOT LCD_BUILD_PYTHON STREQUAL "OFF")
  # The system's interpreter is the one with the Debian packages the package uses (numpy, Pillow),
  # whatever else comes first on PATH; -DPython3_EXECUTABLE=... picks another.
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module)
  if(Python3_FOUND)
    find_package(pybind11 CONFIG)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(LCD_PYTHON ON)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  elseif(LCD_BUILD_PYTHON STREQUAL "ON")
    message(FATAL_ERROR "LCD_BUILD_PYTHON=ON needs Python 3 with its headers and pybind11 "
                        "(Debian: python3-dev pybind11-dev)")
  else()
    message(STATUS "Python package: left out (needs python3-dev and pybind11-dev)")
  endif()
endif()
