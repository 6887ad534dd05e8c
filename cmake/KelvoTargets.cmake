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
