# Configures the suite with one area alone (SUITE_ONLY), from an empty build
# folder, so that an area whose needs in cmake/SuiteAreas.cmake are short of
# what its CMake files reference fails here and not on a colleague's machine.
#   cmake -DSUITE_SOURCE_DIR=<root> -DAREA=<area> -DWORK_DIR=<scratch folder> -P cmake/tests/AreaAloneTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SUITE_SOURCE_DIR} -B ${WORK_DIR} -G Ninja -DSUITE_ONLY=${AREA}
          -DSUITE_SANITIZE=OFF -DSUITE_TESTS=ON -DSUITE_BENCH=ON
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "SUITE_ONLY=${AREA} does not configure:\n${output}")
endif()
# Only the configure is checked: the folder is not kept.
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "SUITE_ONLY=${AREA} configures")
