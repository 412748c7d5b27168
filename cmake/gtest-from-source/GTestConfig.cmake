# Answers find_package(GTest) with the GoogleTest targets built in this project (see GoogleTestSource.cmake).
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gtest_main)
  set(GTest_FOUND FALSE)
  set(GTest_NOT_FOUND_MESSAGE "LCD_GTEST_SOURCE_DIR did not provide GTest::gtest and GTest::gtest_main")
endif()
