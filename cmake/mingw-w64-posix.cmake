# What both Windows toolchain files share: mingw-w64's -posix compilers for the triplet that the
# including file names (FILEFIND_MINGW_TRIPLET), its binutils, and Wine as the emulator that runs
# the built programs, with the Wine prefix that lives in the build folder.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${FILEFIND_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FILEFIND_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FILEFIND_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${FILEFIND_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${FILEFIND_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${FILEFIND_MINGW_TRIPLET}-objdump CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${FILEFIND_MINGW_TRIPLET}-dlltool CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${FILEFIND_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest (and add_custom_command on built programs) runs every Windows program through this.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
