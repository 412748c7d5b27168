# The installed package from outside the tree: headers, CMake package and libraries as a user of
# `cmake --install` gets them (tests/installed).
add_test(NAME installed_package
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/installed_package
    -DCONSUMER=${CMAKE_CURRENT_LIST_DIR}/installed -DC_API_SOURCE=${CMAKE_CURRENT_LIST_DIR}/c_api/c_api.c
    -P ${CMAKE_CURRENT_LIST_DIR}/installed/run.cmake)
set_tests_properties(installed_package PROPERTIES LABELS package)
