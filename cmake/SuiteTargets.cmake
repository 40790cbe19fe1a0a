# suite_add_gtest(<target> LABEL <label> SOURCES <files...> [LIBS <libs...>])
# Builds a GoogleTest executable under build/tests and registers each test
# case with CTest under the folder's label (ctest -L <label>).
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
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
               TIMEOUT 60)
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
