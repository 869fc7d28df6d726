# 64-bit Windows: cmake -DCMAKE_TOOLCHAIN_FILE=<this file>.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FILEFIND_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake)
# The Wine prefix of this build is made for this architecture (scripts/wine-env.sh reads it).
set(FILEFIND_WINEARCH win64 CACHE STRING "Wine architecture of the build's prefix")
