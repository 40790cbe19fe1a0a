# The program folder check itself: an untouched folder passes; a file added,
# changed or removed after the snapshot fails the comparison, naming the file.
#   cmake -DSUITE_SOURCE_DIR=<root> -DWORK_DIR=<scratch folder> -P cmake/tests/ProgramFolderCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

set(check ${SUITE_SOURCE_DIR}/cmake/tests/ProgramFolderCheck.cmake)
set(prog ${WORK_DIR}/prog)
set(list ${WORK_DIR}/prog.list)

function(run mode out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROG_DIR=${prog} -DLIST_FILE=${list} -DMODE=${mode} -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# Cases: name, what is done to the folder after the snapshot, what the
# comparison names ("" for a pass).
set(cases
  "untouched||"
  "a catalogue written|write:alldef.ini|alldef.ini"
  "a data file changed|write:KVX40/ver5_22/fwind_md.ini|KVX40/ver5_22/fwind_md.ini"
  "a file removed|remove:TARVOS.ini|TARVOS.ini")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 action)
  list(GET fields 2 says)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(WRITE ${prog}/TARVOS.ini "[Ports]\n")
  file(WRITE ${prog}/KVX40/ver5_22/fwind_md.ini "[Allgemein]\n")
  run(snapshot result text)
  if(action MATCHES "^write:(.*)")
    file(WRITE ${prog}/${CMAKE_MATCH_1} "[Neu]\nx=1\n")
  elseif(action MATCHES "^remove:(.*)")
    file(REMOVE ${prog}/${CMAKE_MATCH_1})
  endif()
  run(compare result text)
  if(says STREQUAL "" AND NOT result EQUAL 0)
    list(APPEND failures "${name}: the comparison failed:\n${text}")
  elseif(NOT says STREQUAL "" AND (result EQUAL 0 OR NOT text MATCHES "${says}"))
    list(APPEND failures "${name}: the comparison did not name ${says}:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
