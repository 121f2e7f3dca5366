# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, so that std::thread and std::mutex work). Libraries and headers are
# looked for only under the prefixes given in CMAKE_FIND_ROOT_PATH (the MinGW
# sysroot and the static SDL built beside the build); programs on the build
# machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELDA_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KELDA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELDA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELDA_MINGW}-windres)
set(CMAKE_AR ${KELDA_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KELDA_MINGW}-ranlib CACHE FILEPATH "")

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KELDA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
