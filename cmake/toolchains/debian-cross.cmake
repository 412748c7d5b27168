# Shared part of the Debian cross toolchains. The including file sets LCD_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and LCD_QEMU (the qemu-user program that runs the target's binaries).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LCD_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LCD_CROSS_TRIPLE}-g++)

# Target libraries (libpng, zlib) come from Debian multiarch under /usr/lib/<triple>;
# headers and programs are the host's.
set(CMAKE_LIBRARY_ARCHITECTURE ${LCD_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${LCD_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests and test discovery run the target's binaries under qemu-user, with the cross C library as root.
find_program(LCD_QEMU_PROGRAM ${LCD_QEMU})
if(LCD_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LCD_QEMU_PROGRAM} -L /usr/${LCD_CROSS_TRIPLE})
endif()
