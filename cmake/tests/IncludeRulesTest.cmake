# Runs the include check (cmake/SuiteIncludeRules.cmake) on small trees of
# the suite's areas: a sound tree passes, and every planted include that
# points up the floors fails, naming the file and the include.
#   cmake -DSUITE_SOURCE_DIR=<root> -DWORK_DIR=<scratch folder> -P cmake/tests/IncludeRulesTest.cmake
cmake_minimum_required(VERSION 3.25)

# A sound tree, one file per entry: "<file>=<included file>,...".
set(sound
  "platform/fs/Fs.h="
  "records/Record.h=platform/fs/Fs.h"
  "project/model/Model.h=records/Record.h"
  "link/core/Link.h=project/model/Model.h,records/Record.h"
  "compiler/core/Parser.h=platform/fs/Fs.h"
  "tarvos32/convert/Convert.h=project/model/Model.h"
  "tarvos32/ui/Window.h=tarvos32/convert/Convert.h,link/core/Link.h"
  "tools/kvxsim/Sim.h=records/Record.h"
  "iflib/tests/SimTest.cpp=tools/kvxsim/Sim.h,records/Record.h")

# Cases: name, the files planted on top of the sound tree ("&" between
# two), and what the check must say ("" for a pass).
set(cases
  "sound tree||"
  "model includes the program|project/model/Up.cpp=tarvos32/convert/Convert.h|project/model/Up.cpp includes tarvos32/convert/Convert.h"
  "link includes the compiler|link/core/Up.cpp=compiler/core/Parser.h|link/core/Up.cpp includes compiler/core/Parser.h"
  "records include the model|records/Up.h=project/model/Model.h|records/Up.h includes project/model/Model.h: records/ stands below project/"
  "a test includes an area above|iflib/tests/UpTest.cpp=link/core/Link.h|iflib/tests/UpTest.cpp includes link/core/Link.h"
  "logic includes the simulator|link/core/Sim.cpp=tools/kvxsim/Sim.h|link/core/Sim.cpp includes tools/kvxsim/Sim.h"
  "an area without a floor|newarea/core/New.cpp=platform/fs/Fs.h|newarea/ stands on no floor"
  "a build folder of another name|out/CMakeCache.txt=&out/gen/Moc.cpp=platform/fs/Fs.h|")

function(plant root entry)
  string(REGEX REPLACE "=.*$" "" file "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" includes "${entry}")
  string(REPLACE "," ";" includes "${includes}")
  set(text "")
  foreach(inc IN LISTS includes)
    string(APPEND text "#include \"${inc}\"\n")
  endforeach()
  file(WRITE ${root}/${file} "${text}")
endfunction()

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 planted)
  list(GET fields 2 expected)
  string(REPLACE "&" ";" planted "${planted}")
  math(EXPR index "${index} + 1")
  set(root ${WORK_DIR}/case${index})
  file(REMOVE_RECURSE ${root})
  foreach(entry IN LISTS sound planted)
    if(entry)
      plant(${root} "${entry}")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSUITE_SOURCE_DIR=${root} -P ${SUITE_SOURCE_DIR}/cmake/SuiteIncludeRules.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: refused\n${out}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${name}: passed, expected \"${expected}\"")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: refused without \"${expected}\"\n${out}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
