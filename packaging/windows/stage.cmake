# cmake -DSTRIP=TOOL -DINPUT=EXE -DOUTPUT=EXE -DCHANGELOG=FILE -P stage.cmake: the program as
# shipped, stripped, with the same mode and date from any build, since the zip and the installer
# both carry the file's date and the zip its mode: dated SOURCE_DATE_EPOCH, or the changelog's
# latest entry when that is not set.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l ${CHANGELOG} -S Timestamp
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the latest date from ${CHANGELOG}")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
endif()
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${STRIP} --strip-all -o ${OUTPUT} ${INPUT} COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${OUTPUT} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND touch --date=@${epoch} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
