# suite_add_gtest(<target> LABEL <label> SOURCES <files...> [LIBS <libs...>])
# Builds a GoogleTest executable under build/tests and registers it with
# CTest under the folder's label (ctest -L <label>): one test per test suite,
# named <program>.<Suite> (ctest -R <Suite>), so that a program starts once per
# suite and not once per case. Every case still runs and a failing or crashing
# case is named in the output ([ RUN ] / [  FAILED  ] lines). Configure with
# -DSUITE_CTEST_PER_CASE=ON to register each case on its own instead.
option(SUITE_CTEST_PER_CASE "Register every GoogleTest case as a CTest test of its own" OFF)
set(SUITE_GTEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
# Every test runs between the program folder's snapshot and its comparison
# (cmake/tests/ProgramFolderCheck.cmake): no test may change what the build
# laid out.
set(SUITE_PROGRAM_FOLDER_FIXTURE suite_program_folder)

# Call at the end of a CMakeLists.txt that adds tests with add_test: those
# tests run within the program folder's check as the GoogleTest suites do.
function(suite_tests_keep_program_folder)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests progfolder.snapshot progfolder.unchanged)
  if(tests)
    # Appended: a test keeps the fixtures it requires of its own.
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED ${SUITE_PROGRAM_FOLDER_FIXTURE})
  endif()
endfunction()
function(suite_add_gtest target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT SUITE_TESTS)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} platform::testing GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_DIR})
  target_compile_definitions(${target} PRIVATE
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    SUITE_PROG_DIR="${SUITE_PROG_DIR}"
    SUITE_TEST_BIN_DIR="${SUITE_TEST_DIR}")
  if(SUITE_SANITIZE)
    # The test programs' own sources (mostly GoogleTest macros) compile in
    # a little over half the time unoptimised; the code under test stays at
    # -O1. Both sanitizers still instrument them. The tests run slower (about
    # twice as long in ctest), far less than the compile time saved.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(SUITE_CTEST_PER_CASE)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${ARG_LABEL}
                 ENVIRONMENT "${SUITE_GTEST_ENVIRONMENT}"
                 FIXTURES_REQUIRED ${SUITE_PROGRAM_FOLDER_FIXTURE}
                 TIMEOUT 60)
    return()
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(PROGRAM_NAME [==[${target}]==])
set(CMAKE [==[${CMAKE_COMMAND}]==])
set(LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(LABEL [==[${ARG_LABEL}]==])
set(ENVIRONMENT \"${SUITE_GTEST_ENVIRONMENT}\")
set(FIXTURE [==[${SUITE_PROGRAM_FOLDER_FIXTURE}]==])
# A case may take up to a minute under the sanitizers, a suite no more than 15.
set(TIMEOUT_PER_CASE 60)
set(TIMEOUT_MAX 900)
include([==[${CMAKE_SOURCE_DIR}/cmake/GTestSuiteList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

include(SuiteResources)

# suite_add_parts([<name>...])
# Adds the named sub-folders of the current folder, in that order, that have a
# CMakeLists.txt; without names, every such sub-folder in name order. Parts
# that are not written yet are simply absent.
function(suite_add_parts)
  set(parts ${ARGN})
  if(NOT parts)
    file(GLOB found LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT found)
    set(parts ${found})
  endif()
  foreach(part IN LISTS parts)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
endfunction()

# suite_link_cxx_runtime_in(<target>...)
# A command-line tool that loads no C++ module of its own (resource modules
# hold plain tables) carries the C++ runtime in its program: the loader then
# maps and relocates one library fewer at every start, about a millisecond,
# half a bare process. Not in the sanitizer build, whose runtime takes over
# the allocator.
function(suite_link_cxx_runtime_in)
  if(SUITE_SANITIZE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endforeach()
endfunction()
