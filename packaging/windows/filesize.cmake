# cmake -DFILE=PATH -DMOST=BYTES -P filesize.cmake: fails when FILE is missing or larger.
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "no ${FILE}")
endif()
file(SIZE "${FILE}" bytes)
if(bytes GREATER MOST)
  message(FATAL_ERROR "${FILE} is ${bytes} bytes, more than ${MOST}")
endif()
message(STATUS "${FILE}: ${bytes} bytes, at most ${MOST}")
