# Lays out a small program data tree (cmake/LayOutProgramFolder.cmake) over a
# program folder where a program of the suite respelt a file or a folder in
# another letter case: the layout finds it under that spelling, keeps it when
# it was changed there, updates it in place when it was not, and never puts a
# second name beside it.
#   cmake -DSUITE_SOURCE_DIR=<root> -DWORK_DIR=<scratch folder> -P cmake/tests/LayOutProgramFolderTest.cmake
cmake_minimum_required(VERSION 3.25)

set(source ${WORK_DIR}/progdata)
set(target ${WORK_DIR}/prog)
set(failures "")

function(lay_out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DTARGET=${target}
            -P ${SUITE_SOURCE_DIR}/cmake/LayOutProgramFolder.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the layout failed:\n${out}")
  endif()
endfunction()

# What folder holds, names only, sorted.
function(expect_names case folder expected)
  file(GLOB names RELATIVE "${folder}" LIST_DIRECTORIES true "${folder}/*")
  list(SORT names)
  if(NOT names STREQUAL expected)
    set(failures "${failures}${case}: ${folder} holds \"${names}\", expected \"${expected}\"\n" PARENT_SCOPE)
  endif()
endfunction()

function(expect_text case file expected)
  file(READ "${file}" text)
  if(NOT text STREQUAL expected)
    set(failures "${failures}${case}: ${file} reads \"${text}\", expected \"${expected}\"\n" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${source}/Demo/Presse/1k4.cod "shipped code")
file(WRITE ${source}/Demo/Presse/1k4.zip "shipped archive")
file(WRITE ${source}/Demo/Stanze/2k4.cod "shipped code")
lay_out()
set(presse ${target}/Demo/Presse)

# The editor's save and compile wrote the code anew under the compiler's name.
file(REMOVE ${presse}/1k4.cod)
file(WRITE ${presse}/1K4.COD "compiled code")
# Another program respelt the archive without changing it.
file(RENAME ${presse}/1k4.zip ${presse}/1K4.ZIP)
# And a controller folder.
file(RENAME ${target}/Demo/Stanze ${target}/Demo/STANZE)

file(WRITE ${source}/Demo/Presse/1k4.zip "newer shipped archive")
file(WRITE ${source}/Demo/Stanze/2k4.ncp "a new shipped source")
lay_out()

expect_names("a respelt file changed there" ${presse} "1K4.COD;1K4.ZIP")
expect_text("a respelt file changed there" ${presse}/1K4.COD "compiled code")
expect_text("a respelt file as laid out" ${presse}/1K4.ZIP "newer shipped archive")
expect_names("a respelt folder" ${target}/Demo "Presse;STANZE")
expect_names("a respelt folder" ${target}/Demo/STANZE "2k4.cod;2k4.ncp")

# Laid out again, nothing changes.
lay_out()
expect_names("a second layout" ${presse} "1K4.COD;1K4.ZIP")
expect_text("a second layout" ${presse}/1K4.COD "compiled code")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
