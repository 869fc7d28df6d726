# The one version of File Find is the project's (CMakeLists.txt). FileFindVersion.h gives it to
# the programs (the target filefind_version); on Windows filefind_version_resource
# (WindowsBuild.cmake) builds it into each module's version resource as well.
configure_file(${CMAKE_CURRENT_LIST_DIR}/FileFindVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/FileFindVersion.h @ONLY)
add_library(filefind_version INTERFACE)
target_include_directories(filefind_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
