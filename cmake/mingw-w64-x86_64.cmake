# Cross-building for 64-bit Windows on Debian with mingw-w64 (the posix-threads flavour, for
# std::thread and std::mutex), running the tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(toolchain_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -O2 rather than CMake's -O3 for Release: GCC 12 reports false -Wrestrict warnings inside
# std::string at -O3 (GCC bug 105651).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")

# Every program is one .exe: the compiler's runtime (libstdc++, libgcc, winpthread) is linked in,
# so nothing has to be carried beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian installs the 64-bit Wine launcher beside its libraries, not on the PATH.
find_program(VIREVUR_WINE64 NAMES wine64
             PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /opt/wine-stable/bin
             NO_CMAKE_FIND_ROOT_PATH)
if(VIREVUR_WINE64)
    # A Wine prefix of the build tree's own, so the tests never touch the user's ~/.wine (its
    # registry, its drive_c) and start from the same state on every machine; no Wine chatter;
    # a UTF-8 locale, in which Wine passes the command line on unchanged; no menu entries and
    # icons in the user's desktop for the shortcuts the installer's test makes (Wine's menu
    # builder). A start that Wine itself loses is made again (see the script).
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all LC_ALL=C.UTF-8
        WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe= ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh
        ${VIREVUR_WINE64})
endif()
