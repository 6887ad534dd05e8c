# Run by cpack after it wrote the Debian package (CPACK_POST_BUILD_SCRIPTS): CPack stamps the files,
# the archive members and the gzip headers with the time of packing, so the package is written
# again by dpkg-deb from the same tree, at SOURCE_DATE_EPOCH (see repack_deb.sh).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND bash ${CPACK_KELVO_PACKAGING_DIR}/repack_deb.sh ${deb}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE ${deb})
    message(FATAL_ERROR "no package: ${deb} failed its check or could not be packed again")
  endif()
endforeach()
