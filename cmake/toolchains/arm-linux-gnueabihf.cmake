# 32-bit Raspberry Pi OS (armhf) with Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(LCD_CROSS_TRIPLE arm-linux-gnueabihf)
set(LCD_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
