# Run by CPack after it has installed a package's files into its staging folder and before it
# archives them: every file and folder there gets the time of SOURCE_DATE_EPOCH (the commit's,
# scripts/package.sh), so that the archives do not carry the time of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
execute_process(COMMAND date -u -d @$ENV{SOURCE_DATE_EPOCH} +%Y%m%d%H%M.%S
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -t ${stamp} {} +
                COMMAND_ERROR_IS_FATAL ANY)
