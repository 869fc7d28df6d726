# What the Windows builds (the mingw-w64 toolchain files) add to the project: GoogleTest built
# from the sources Debian installs, programs that need no DLL beyond Windows' own, test discovery
# under Wine, and the helpers for the host functions that quillbox.exe exports to the plug-in.

# GoogleTest from libgtest-dev's sources, built with the cross compiler; nothing is fetched.
set(FILEFIND_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Its own CMake defines the GTest:: targets that find_package gives on Linux.
add_subdirectory(${FILEFIND_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Release builds at -O2: at -O3 GCC 12 for mingw-w64 warns falsely (-Wrestrict) about the inlined
# copies of std::string, and -O2 builds faster.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# libgcc and libstdc++ are linked in, so that every program and the plug-in run on a bare
# Windows (or Wine prefix) with only the system's DLLs. i686 then unwinds with DWARF-2 tables,
# which cannot pass through foreign frames: no exception may leave an export or a host callback.
add_link_options(-static -static-libgcc -static-libstdc++)
# The 32-bit build does its floating-point math in SSE2 registers, as the 64-bit one does: with the
# x87 unit's wider registers, two equal costs (the rarity of two literals of the same chars, say)
# could compare unequal, and a plan would differ from the other builds' by the order of a tie.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# No time stamp in the PE headers: two builds of the same sources give the same bytes.
add_link_options(-Wl,--no-insert-timestamp)

# memrchr, a GNU extension, for the engine and the text buffer.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/WindowsCompat.h")

# A test program is asked for its cases when ctest runs, not when it is built, so that the build
# never starts Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The nine host functions that the plug-in imports from quillbox.exe, one .def for both sides.
set(FILEFIND_HOST_FUNCTIONS_DEF ${PROJECT_SOURCE_DIR}/plugins/QuillboxHost.def)

# Windows resources (the version resource) are compiled by the cross windres.
enable_language(RC)

# Gives a module its version resource: the project's version, the product name, the copyright
# and `description`; its type (VFT_APP or VFT_DLL) follows the target's.
function(filefind_version_resource target description)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(FILEFIND_FILE_TYPE VFT_APP)
    set(FILEFIND_ORIGINAL_NAME ${name}.exe)
  else()
    set(FILEFIND_FILE_TYPE VFT_DLL)
    set(FILEFIND_ORIGINAL_NAME ${name}.dll)
  endif()
  set(FILEFIND_FILE_DESCRIPTION ${description})
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()

# Makes an executable export the nine host functions by name, as quillbox.exe must for the
# plug-in to load: its .def is the host's list with NAME in place of LIBRARY (an executable's
# export table), which CMake hands to the linker of an executable that has ENABLE_EXPORTS.
function(filefind_export_host_functions target)
  set(exportsDef ${CMAKE_CURRENT_BINARY_DIR}/${target}-host-functions.def)
  file(READ ${FILEFIND_HOST_FUNCTIONS_DEF} text)
  string(REGEX REPLACE "(^|\n)LIBRARY " "\\1NAME " text "${text}")
  file(GENERATE OUTPUT ${exportsDef} CONTENT "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FILEFIND_HOST_FUNCTIONS_DEF})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_sources(${target} PRIVATE ${exportsDef})
endfunction()
