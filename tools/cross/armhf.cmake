# 32-bit ARM with hardware floating point, as Debian's armhf: `char` is unsigned here.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ONDREL_TRIPLET arm-linux-gnueabihf)
set(ONDREL_MULTIARCH arm-linux-gnueabihf)
set(ONDREL_EMULATOR qemu-arm)
# GCC notes at every vector of small structs that GCC 7.1 changed how they are passed: nothing of ours.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
