# What an installation holds, and the packages that CPack makes of it (scripts/package.sh runs
# them all into dist/):
#   Linux:   FileFind-VERSION-linux-ARCH.tar.gz and .deb: bin/quillbox, bin/rxtool, and the
#            plug-in with its toolkit in lib/filefind (where an installed quillbox looks);
#   Windows: FileFind-VERSION-winNN.zip (the plug-in for Quillbox: FileFind.dll, README.txt,
#            LICENSE.txt, CHANGELOG.md) and quillbox-demo-VERSION-winNN.zip (quillbox.exe with
#            the plug-in beside it, and the same texts).
# Every file in a package carries the time of SOURCE_DATE_EPOCH (ReproducibleTimes.cmake), so
# that two builds of one commit give the same bytes.
include(GNUInstallDirs)

set(FILEFIND_DOCS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(FILEFIND_PACKAGE_BITS 64)
  else()
    set(FILEFIND_PACKAGE_BITS 32)
  endif()
  set(FILEFIND_VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt
                 ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
  foreach(component plugin demo)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
            COMPONENT ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION . COMPONENT ${component})
    install(TARGETS filefind RUNTIME DESTINATION . COMPONENT ${component})
  endforeach()
  install(TARGETS quillbox RUNTIME DESTINATION . COMPONENT demo)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL plugin demo)
  set(CPACK_ARCHIVE_PLUGIN_FILE_NAME FileFind-${PROJECT_VERSION}-win${FILEFIND_PACKAGE_BITS})
  set(CPACK_ARCHIVE_DEMO_FILE_NAME quillbox-demo-${PROJECT_VERSION}-win${FILEFIND_PACKAGE_BITS})
else()
  set(FILEFIND_PLUGIN_FOLDER ${CMAKE_INSTALL_LIBDIR}/filefind)
  # An installed quillbox finds its toolkit and the plug-in in lib/filefind, the plug-in its
  # toolkit beside it.
  set_target_properties(quillbox PROPERTIES INSTALL_RPATH "$ORIGIN/../${FILEFIND_PLUGIN_FOLDER}")
  set_target_properties(filefind PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS quillbox rxtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS filefind toolkit LIBRARY DESTINATION ${FILEFIND_PLUGIN_FOLDER})
  install(FILES ${FILEFIND_DOCS} README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME FileFind-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_PACKAGE_NAME filefind)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION editors)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

set(CPACK_PACKAGE_NAME FileFind)
set(CPACK_PACKAGE_VENDOR "the File Find authors")
set(CPACK_PACKAGE_CONTACT "the File Find authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find in files for the Quillbox text editor")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Users need no symbols; stripped binaries are a third of the size.
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReproducibleTimes.cmake)
include(CPack)
