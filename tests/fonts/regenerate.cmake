# Regenerates the font sources into SCRATCH with GENERATOR (given OUT_OPTION SCRATCH, by default
# --out) and compares them byte for byte with the committed ones in COMMITTED. An empty GENERATOR
# means it could not be built: skip.
if(GENERATOR STREQUAL "")
  message("fonts_generated skipped: tools/fontgen needs FreeType and the fonts of scripts/deps/fonts.txt")
  return()
endif()

if(NOT EXISTS ${GENERATOR})
  message(FATAL_ERROR "${GENERATOR} is not built yet: cmake --build <build dir> --target lcd_fontgen")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
if(NOT OUT_OPTION)
  set(OUT_OPTION --out)
endif()
execute_process(COMMAND ${GENERATOR} ${OUT_OPTION} ${SCRATCH} ${GENERATOR_ARGS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/fontgen failed (${rc})")
endif()

file(GLOB generated RELATIVE ${SCRATCH} ${SCRATCH}/*.cpp)
file(GLOB committed RELATIVE ${COMMITTED} ${COMMITTED}/font*.cpp)
list(APPEND generated ${committed})
list(REMOVE_DUPLICATES generated)
set(differ "")
foreach(name ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${COMMITTED}/${name}
    RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ ${COMMITTED}/${name})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "generated font sources differ from the committed ones: ${differ}\n"
    "regenerate with: cmake --build <build dir> --target fonts_regenerate (fresh copies are in ${SCRATCH})")
endif()
list(LENGTH generated count)
message("fonts_generated: ${count} font sources match the generator")
