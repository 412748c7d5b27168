# The image converter: BMP decoding (made-up files and the BMP Suite against stb_image), PNG input,
# the written source and refusals. A sample source
# is written by img2c at build time, from a PNG of one icon, and compiled in as C and as C++.
if(TARGET img2c AND TARGET lcd_icongen)
  set(sample_dir ${CMAKE_CURRENT_BINARY_DIR}/img2c_sample)
  add_custom_command(
    OUTPUT ${sample_dir}/sample.c ${sample_dir}/sample.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sample_dir}
    COMMAND lcd_icongen --png ${sample_dir} -o ${sample_dir}/image.cpp
    COMMAND img2c -o ${sample_dir}/sample.c ${sample_dir}/gImage_double_click.png gImage_sample_c
    COMMAND img2c -o ${sample_dir}/sample.cpp ${sample_dir}/gImage_double_click.png gImage_sample_cpp
    DEPENDS lcd_icongen img2c
    COMMENT "Converting a sample icon with img2c"
    VERBATIM)
  lcd_add_test(img2c_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/img2c/img2c_test.cpp ${CMAKE_CURRENT_LIST_DIR}/img2c/img2c_bmp_suite_test.cpp
      ${sample_dir}/sample.c ${sample_dir}/sample.cpp
    LIBS lcd_imgconv lcd_icons lcd_bmp_files lcd_colour PkgConfig::STB)
  target_compile_definitions(img2c_test PRIVATE IMG2C_EXE="$<TARGET_FILE:img2c>")
  add_dependencies(img2c_test img2c)
endif()
