# 32-bit x86, as Debian's i386: 32-bit size_t and long; the machine runs it without an emulator when
# its kernel can.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ONDREL_TRIPLET i686-linux-gnu)
set(ONDREL_MULTIARCH i386-linux-gnu)
set(ONDREL_LOADER lib/ld-linux.so.2)
set(ONDREL_LOADER_EMULATOR qemu-i386)  # where the kernel cannot run 32-bit x86 programs
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
