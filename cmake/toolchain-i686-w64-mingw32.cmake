# 32-bit Windows (the host application's own kind): cmake -DCMAKE_TOOLCHAIN_FILE=<this file>.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(FILEFIND_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake)
# The Wine prefix of this build is made for this architecture (scripts/wine-env.sh reads it).
set(FILEFIND_WINEARCH win32 CACHE STRING "Wine architecture of the build's prefix")
