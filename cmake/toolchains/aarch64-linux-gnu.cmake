# 64-bit Raspberry Pi OS (arm64) with Debian's g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LCD_CROSS_TRIPLE aarch64-linux-gnu)
set(LCD_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
