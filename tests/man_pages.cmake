# The programs as `cmake --install` puts them: each with a manual page that man reads cleanly.
set(lcd_man_install ${CMAKE_CURRENT_BINARY_DIR}/man_pages)
add_test(NAME man_pages
  COMMAND sh -c "rm -rf \"$1\" && \"$2\" --install \"$3\" --component tools --prefix \"$1\" >/dev/null && \"$4\" \"$1/bin\" \"$1/share/man\""
    sh ${lcd_man_install} ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/packaging/check-man-pages)
set_tests_properties(man_pages PROPERTIES LABELS package)
