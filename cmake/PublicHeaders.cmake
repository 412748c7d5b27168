# lcd_public_headers(<target> <header>...): the headers a user of <target> includes, and no others.
#
# They are linked into a folder of the build tree that holds them alone (include/<target>), and that
# folder is the target's include path for everything that links it: the other headers beside the
# sources stay private to them (a source finds the headers of its own folder by itself). The
# headers are listed on the target (property LCD_PUBLIC_HEADERS), from which cmake/Install.cmake
# installs them into the one include folder of the package.
#
# lcd_library_headers(<target> <header>...): the same for an INTERFACE target of headers that the
# libraries share among their own sources (they link it PRIVATE), never installed.
function(lcd_stage_headers target)
  set(stage ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage})
  set(headers "")
  foreach(header ${ARGN})
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE source)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "headers of ${target}: no header ${source}")
    endif()
    cmake_path(GET source FILENAME name)
    file(CREATE_LINK ${source} ${stage}/${name} SYMBOLIC)
    list(APPEND headers ${source})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${stage}>)
  set(lcd_staged_headers ${headers} PARENT_SCOPE)
endfunction()

function(lcd_public_headers target)
  lcd_stage_headers(${target} ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LCD_PUBLIC_HEADERS ${lcd_staged_headers})
endfunction()

function(lcd_library_headers target)
  lcd_stage_headers(${target} ${ARGN})
endfunction()
