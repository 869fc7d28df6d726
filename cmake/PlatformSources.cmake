# The one rule for which sources a build takes: a file whose name (before the extension) ends in
# Win32 belongs to the Windows build only, one ending in Posix to the Linux build only (there the
# toolkit is headless), and every other file to both; a test file carries the mark before its
# "Test" (OsServicesWin32Test.cpp). Every list of sources that holds such files goes through
# filefind_platform_sources, which keeps the sources of this build.
if(WIN32)
  set(FILEFIND_OTHER_PLATFORM Posix)
else()
  set(FILEFIND_OTHER_PLATFORM Win32)
endif()

function(filefind_platform_sources result)
  set(kept)
  foreach(source IN LISTS ARGN)
    get_filename_component(stem ${source} NAME_WE)
    if(NOT stem MATCHES "${FILEFIND_OTHER_PLATFORM}(Test)?$")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${result} ${kept} PARENT_SCOPE)
endfunction()
