# The program folder as the build laid it out is what every test starts from:
# tests work on copies of what they change. Run by CTest as the set-up
# (MODE=snapshot) and the clean-up (MODE=compare) of the fixture that every
# test requires, so that a test that writes into the program folder fails the
# run, naming each file it added, removed or changed.
#   cmake -DPROG_DIR=<program folder> -DLIST_FILE=<file> -DMODE=snapshot|compare -P cmake/tests/ProgramFolderCheck.cmake
cmake_minimum_required(VERSION 3.25)

# One line per entry: "<path> <size> <modification time> <hash of a data file>".
# Programs and libraries are large and change only with the build: their size
# and time are enough.
function(describe_folder out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${PROG_DIR} ${PROG_DIR}/*)
  list(SORT entries)
  set(lines "")
  foreach(entry IN LISTS entries)
    set(path ${PROG_DIR}/${entry})
    if(IS_DIRECTORY ${path})
      list(APPEND lines "${entry}/")
      continue()
    endif()
    file(SIZE ${path} size)
    file(TIMESTAMP ${path} time "%Y-%m-%dT%H:%M:%S" UTC)
    set(hash "")
    if(size LESS 1048576)
      file(MD5 ${path} hash)
    endif()
    list(APPEND lines "${entry} ${size} ${time} ${hash}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

describe_folder(now)
if(MODE STREQUAL "snapshot")
  list(JOIN now "\n" text)
  file(WRITE ${LIST_FILE} "${text}\n")
  return()
endif()

file(STRINGS ${LIST_FILE} before)
set(changes "")
foreach(line IN LISTS now)
  if(NOT line IN_LIST before)
    list(APPEND changes "added or changed: ${line}")
  endif()
endforeach()
foreach(line IN LISTS before)
  if(NOT line IN_LIST now)
    list(APPEND changes "removed or changed: ${line}")
  endif()
endforeach()
if(changes)
  list(JOIN changes "\n  " text)
  message(FATAL_ERROR "The tests changed the program folder ${PROG_DIR}; a test works on a copy:\n  ${text}")
endif()
message(STATUS "The program folder is as the build laid it out")
