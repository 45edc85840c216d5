# Linux on 32-bit x86, with Debian's cross compiler (g++-i686-linux-gnu) and
# its default flags. Tests run under qemu-user (qemu-i386-static).
#   cmake -S . -B build/i686 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BOLTCIRCLE_TARGET_TRIPLE i686-linux-gnu)
set(BOLTCIRCLE_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
