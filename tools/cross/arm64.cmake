# 64-bit ARM, as Debian's arm64: `char` is unsigned here too.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ONDREL_TRIPLET aarch64-linux-gnu)
set(ONDREL_MULTIARCH aarch64-linux-gnu)
set(ONDREL_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
