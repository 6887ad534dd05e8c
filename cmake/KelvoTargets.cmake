# How a target of ours is built and tested: its warnings, its form definitions, its tests.

# The warnings our own code compiles with (errors with KELVO_WERROR), set on each target that links
# kelvo_warnings; kelvo_check_warnings stops the configuration at a target that does not.
if(NOT TARGET kelvo_warnings)
  add_library(kelvo_warnings INTERFACE)
  target_compile_options(kelvo_warnings INTERFACE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${KELVO_WERROR}>:-Werror>)
endif()

function(kelvo_check_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    # Object libraries are Qt's compiled resources, not code of ours.
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT kelvo_warnings IN_LIST links)
        message(FATAL_ERROR "${target} compiles without the project's warnings: "
                            "target_link_libraries(${target} PRIVATE kelvo_warnings)")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    # GoogleTest built from its source (for Windows) keeps its own warnings.
    cmake_path(IS_PREFIX KELVO_SOURCE_ROOT "${subdirectory}" ours)
    if(ours)
      kelvo_check_warnings(${subdirectory})
    endif()
  endforeach()
endfunction()

# kelvo_add_forms(TARGET FILE.ui...): the form's connections compile to member-function pointers,
# so a misspelt signal or handler stops the build; nothing is connected by name at run time.
function(kelvo_add_forms target)
  qt6_wrap_ui(headers ${ARGN} OPTIONS --no-autoconnection --connections pmf)
  target_sources(${target} PRIVATE ${headers})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Tests that measure time with a timer (the spin edit's repeat, the hint's pauses, the first
# paint's wait, a frame the manager publishes late), by GoogleTest name wherever they live: they
# are labelled timing and run alone, so that tests running beside them on a loaded machine
# cannot make their timers late.
set(KELVO_TIMING_TESTS
  SpinEditTest.HoldingAHalf* SpinEditTest.RepeatingPauses* HintTest.* *WhenShown.*
  WindowTest.HintsAreShown* FirstPaint.* LateFrame.*)

# kelvo_discover_tests(TARGET [gtest_discover_tests option...]): a GoogleTest program's tests
# under CTest, the timing ones labelled and serial. Under wine, where every process costs a second
# or more, a program runs in two processes instead of one a test: its timing tests, alone, and
# the others.
function(kelvo_discover_tests target)
  list(JOIN KELVO_TIMING_TESTS ":" timing)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${timing})
    add_test(NAME ${target}.timing COMMAND ${target} --gtest_filter=${timing})
    set_tests_properties(${target}.timing PROPERTIES LABELS timing RUN_SERIAL ON)
    return()
  endif()
  gtest_discover_tests(${target} ${ARGN} TEST_FILTER "${timing}"
                       PROPERTIES LABELS timing RUN_SERIAL ON)
  gtest_discover_tests(${target} ${ARGN} TEST_FILTER "-${timing}")
endfunction()

# kelvo_layer(TARGET SEES FOLDER...): dependencies run one way, and the build holds them to it.
# TARGET's own files (those of its source folder) may include ours only from that folder, from
# the folders named after SEES (their own files, not their subfolders, which stay private to
# them), and, from the folder's own top, from its subfolders; a subfolder sees its own files and
# its folder's top, never a sibling. Anything else stops the target's build before it compiles
# (cmake/CheckIncludes.cmake). Call it after the target's last target_sources.
function(kelvo_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SEES")
  # A folder named after a move would otherwise let nothing through and say nothing of why.
  foreach(seen IN LISTS arg_SEES)
    if(NOT IS_DIRECTORY ${KELVO_SOURCE_ROOT}/${seen})
      message(FATAL_ERROR "kelvo_layer(${target}): no folder ${seen}")
    endif()
  endforeach()
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${KELVO_SOURCE_ROOT}
             OUTPUT_VARIABLE folder)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
               OUTPUT_VARIABLE file)
    # What uic and the protocol scanner write is not ours to hold.
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${file}" inside)
    if(inside AND source MATCHES "\\.(h|cpp)$")
      list(APPEND files ${file})
    endif()
  endforeach()
  set(rules ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.cmake)
  file(CONFIGURE OUTPUT ${rules} CONTENT
       "set(folder \"${folder}\")\nset(sees \"${arg_SEES}\")\nset(files \"${files}\")\n")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DROOT=${KELVO_SOURCE_ROOT} -DSTAMP=${stamp}
            -P ${KELVO_SOURCE_ROOT}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${rules} ${KELVO_SOURCE_ROOT}/cmake/CheckIncludes.cmake
    COMMENT "Checking what ${target} includes")
  target_sources(${target} PRIVATE ${stamp})
endfunction()
