# The installed package from outside the tree: headers, CMake package and libraries as a user of
# `cmake --install` gets them (tests/installed). The consumer is built as this build was (the same
# flags, so that an instrumented build's consumer links the sanitizers' runtime, and the same
# toolchain, with its programs run through the cross build's emulator).
add_test(NAME installed_package
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/installed_package
    -DCONSUMER=${CMAKE_CURRENT_LIST_DIR}/installed -DC_API_SOURCE=${CMAKE_CURRENT_LIST_DIR}/c_api/c_api.c
    "-DC_FLAGS=${CMAKE_C_FLAGS}" "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}" "-DLINK_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
    "-DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}" "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -P ${CMAKE_CURRENT_LIST_DIR}/installed/run.cmake)
set_tests_properties(installed_package PROPERTIES LABELS package)
