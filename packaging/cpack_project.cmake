# Read by cpack for each generator before anything is installed. For the Debian package: stop
# unless every tool that computes its library dependencies and packs it the same way every time is
# there (without dpkg-shlibdeps CPack still writes a package, depending on nothing the program
# links), and date its files from the changelog unless SOURCE_DATE_EPOCH is given.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(kelvo_tools
    "dpkg-shlibdeps\;dpkg-dev" "dpkg-parsechangelog\;dpkg-dev" "dpkg-deb\;dpkg" "file\;file"
    "objdump\;binutils")
foreach(entry IN LISTS kelvo_tools)
  list(GET entry 0 tool)
  list(GET entry 1 package)
  # Found on PATH only, as the shell would: find_program also looks in CMake's own prefix.
  find_program(kelvo_tool_path ${tool} PATHS ENV PATH NO_DEFAULT_PATH NO_CACHE)
  if(NOT kelvo_tool_path)
    message(FATAL_ERROR "${tool} is not found (Debian package ${package}): without it the "
                        "package would not depend on the libraries the program links. "
                        "Install it (apt-get install ${package}) and pack again.")
  endif()
  unset(kelvo_tool_path)
endforeach()

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_KELVO_CHANGELOG} -S Timestamp
                  OUTPUT_VARIABLE kelvo_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE kelvo_result)
  if(NOT kelvo_result EQUAL 0 OR NOT kelvo_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cannot read the latest date from ${CPACK_KELVO_CHANGELOG}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${kelvo_epoch})
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
endif()
