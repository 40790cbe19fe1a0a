# Read by CTest (TEST_INCLUDE_FILES), not by the configure step: lists the
# cases of one GoogleTest program and registers one test per test suite, so
# that a program starts once per suite instead of once per case. The list is
# kept next to the program and made again whenever the program (or this
# script) is newer.
#
# Set by the caller: CMAKE, PROGRAM, PROGRAM_NAME, WORKING_DIR, LIST_FILE,
# LABEL, TIMEOUT_PER_CASE, TIMEOUT_MAX, ENVIRONMENT (a list), FIXTURE (required by
# every suite).

if(NOT EXISTS "${PROGRAM}")
  # Not built yet: a placeholder that fails and says so, as the per-case
  # registration does.
  add_test("${PROGRAM_NAME}_NOT_BUILT" "${PROGRAM}")
  set_tests_properties("${PROGRAM_NAME}_NOT_BUILT" PROPERTIES FIXTURES_REQUIRED "${FIXTURE}")
  return()
endif()

if(NOT EXISTS "${LIST_FILE}" OR "${PROGRAM}" IS_NEWER_THAN "${LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${LIST_FILE}")
  execute_process(
    COMMAND "${CMAKE}" -E env ${ENVIRONMENT} "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_err
    RESULT_VARIABLE rc
    TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${PROGRAM} failed (${rc}):\n${listing}\n${listing_err}")
  endif()

  # "Suite." at the left margin, its cases indented below it; parameterised
  # suites and cases carry a "  # ..." comment that is not part of the name.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(current "")
  set(count_${current} 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(current "${CMAKE_MATCH_1}")
      list(APPEND suites "${current}")
      set(count_${current} 0)
    elseif(line MATCHES "^  ([^ ].*)$" AND current)
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT current MATCHES "(^|/)DISABLED_")
        math(EXPR count_${current} "${count_${current}} + 1")
      endif()
    endif()
  endforeach()

  set(script "")
  foreach(suite IN LISTS suites)
    if(count_${suite} EQUAL 0)
      continue()
    endif()
    math(EXPR timeout "${count_${suite}} * ${TIMEOUT_PER_CASE}")
    if(timeout GREATER TIMEOUT_MAX)
      set(timeout ${TIMEOUT_MAX})
    endif()
    # Two programs may have suites of the same name; the program's name in
    # front keeps the tests apart (and ctest -R <program> runs one program).
    set(name "${PROGRAM_NAME}.${suite}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==] "
      "TIMEOUT ${timeout} WORKING_DIRECTORY [==[${WORKING_DIR}]==] "
      "ENVIRONMENT [==[${ENVIRONMENT}]==] FIXTURES_REQUIRED [==[${FIXTURE}]==])\n")
  endforeach()
  file(WRITE "${LIST_FILE}" "${script}")
endif()

include("${LIST_FILE}")
