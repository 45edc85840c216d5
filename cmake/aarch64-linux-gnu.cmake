# Linux on 64-bit ARM, with Debian's cross compiler (g++-aarch64-linux-gnu).
# Tests run under qemu-user (qemu-user-static), with the target's libraries
# from the cross toolchain's sysroot.
#   cmake -S . -B build/aarch64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BOLTCIRCLE_TARGET_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
