# Shared part of the Debian cross toolchains. The including file sets LCD_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and LCD_QEMU (the qemu-user program that runs the target's binaries).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LCD_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LCD_CROSS_TRIPLE}-g++)

# Target libraries (libpng, FreeType, stb) come from Debian multiarch under /usr/lib/<triple>, and
# pkg-config looks only there; headers and programs are the host's.
set(CMAKE_LIBRARY_ARCHITECTURE ${LCD_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${LCD_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LCD_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

# Tests and test discovery run the target's binaries under qemu-user. They load the target's C and
# C++ runtime from multiarch too (libc6 and libstdc++6 of the target architecture): the cross
# toolchain's own copy under /usr/<triple> must not be mixed with the multiarch libc that the other
# libraries bring.
find_program(LCD_QEMU_PROGRAM ${LCD_QEMU})
if(LCD_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LCD_QEMU_PROGRAM})
endif()
