# The phone's processor: Debian's cross compiler for 64-bit ARM, the target's libraries from Debian's
# arm64 packages (multiarch, /usr/lib/aarch64-linux-gnu) and its programs run under qemu-aarch64.
#   cmake -S . -B build/aarch64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config reads only the arm64 packages' .pc files (and the ones of no processor).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# CTest and test discovery run the test programs through this. The arm64 packages bring their own C
# library and loader (libc6:arm64, under /lib/aarch64-linux-gnu), newer than the cross compiler's copy in
# /usr/aarch64-linux-gnu. The loader must come from the same build as the C library it loads, or threads
# hang at their start: so the programs run on the root's arm64 libraries, loader included.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
