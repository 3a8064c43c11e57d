# What every cross toolchain file shares: Debian's cross compiler for ONDREL_TRIPLET, the libraries from
# a root made by tools/cross/sysroot.sh (ONDREL_SYSROOT), pkg-config asked inside that root, and
# qemu-user to run what is built (the tests through CTest).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ONDREL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ONDREL_TRIPLET}-g++)
# The compiler checks' own projects are handed the root too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ONDREL_SYSROOT)
if(NOT ONDREL_SYSROOT)
  message(FATAL_ERROR "ONDREL_SYSROOT: the root made by tools/cross/sysroot.sh")
endif()
set(CMAKE_SYSROOT ${ONDREL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${ONDREL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ONDREL_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${ONDREL_SYSROOT}/usr/lib/${ONDREL_MULTIARCH}/pkgconfig:${ONDREL_SYSROOT}/usr/share/pkgconfig")
# What runs the programs built: qemu-user for another processor, or for one the machine runs itself the
# root's own loader with the root's libraries.
if(ONDREL_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDREL_EMULATOR} -L ${ONDREL_SYSROOT})
elseif(ONDREL_LOADER)
  execute_process(COMMAND ${ONDREL_SYSROOT}/${ONDREL_LOADER} --version RESULT_VARIABLE loader_status
                  OUTPUT_QUIET ERROR_QUIET)
  if(loader_status EQUAL 0)
    # The loader takes a library's absolute RUNPATH as it stands, outside the root: libpulse finds its
    # private library in /usr/lib/MULTIARCH/pulseaudio so, which the machine need not have.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDREL_SYSROOT}/${ONDREL_LOADER} --library-path
        "${ONDREL_SYSROOT}/lib/${ONDREL_MULTIARCH}:${ONDREL_SYSROOT}/usr/lib/${ONDREL_MULTIARCH}:${ONDREL_SYSROOT}/usr/lib/${ONDREL_MULTIARCH}/pulseaudio")
  else()
    # A kernel that runs no programs of this processor (built without them, or with them switched off
    # at boot): qemu-user runs them instead.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDREL_LOADER_EMULATOR} -L ${ONDREL_SYSROOT})
  endif()
endif()
