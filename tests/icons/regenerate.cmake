# Draws the icons again into SCRATCH with GENERATOR and compares the source byte for byte with the
# committed COMMITTED. An empty GENERATOR means the tools were not built: skip.
if(GENERATOR STREQUAL "")
  message("icons_generated skipped: tools/icongen is built only with LCD_BUILD_TOOLS=ON")
  return()
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} -o ${SCRATCH}/image.cpp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/icongen failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/image.cpp ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "examples/image.cpp differs from what tools/icongen draws\n"
    "regenerate with: cmake --build ${BUILD_DIR} --target icons_regenerate (a fresh copy is ${SCRATCH}/image.cpp)")
endif()
message("icons_generated: examples/image.cpp matches the generator")
