# Run by the architecture_includes target (cmake -P): refuses an include that
# points up the floor order below or breaks the dependency rules of
# cmake/SuiteArchitecture.cmake.
#   cmake -DSUITE_SOURCE_DIR=<root> -P cmake/SuiteIncludeRules.cmake

# The floors, lowest first. A file includes from its own area and from the
# areas below it, never from one above. tools/ (the simulator, the stand-ins,
# the fuzzing harnesses) and bench/ are programs on top; tests may include
# tools/ as well, as they run their area against the simulator.
set(floors
  platform records iflib project link compiler viewer masks curves fieldbus nc
  brixel tarvini kvxtty tarvos32 resources tools scenario bench)

# Includes that are known and have an owner; each names the move that removes it.
set(exceptions)
# What iflib (outside its tests) and the records may include besides themselves.
set(low_allowed "^(iflib|records|platform/text|platform/fs)/|^platform/dynlib/ExportTable\\.h$")

# A relative root (".") would make the globs below find nothing.
get_filename_component(SUITE_SOURCE_DIR "${SUITE_SOURCE_DIR}" ABSOLUTE)

set(errors "")
file(GLOB areas LIST_DIRECTORIES true RELATIVE ${SUITE_SOURCE_DIR} ${SUITE_SOURCE_DIR}/*)
foreach(area IN LISTS areas)
  if(NOT IS_DIRECTORY ${SUITE_SOURCE_DIR}/${area} OR area MATCHES "^(\\.|build|cmake$|progdata$)")
    continue()
  endif()
  # A build folder under another name holds generated sources, no area.
  if(EXISTS ${SUITE_SOURCE_DIR}/${area}/CMakeCache.txt)
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SUITE_SOURCE_DIR}
    ${SUITE_SOURCE_DIR}/${area}/*.h ${SUITE_SOURCE_DIR}/${area}/*.cpp)
  list(FIND floors ${area} floor)
  if(sources AND floor EQUAL -1)
    list(APPEND errors "${area}/ stands on no floor: give it its place in the floor order of cmake/SuiteIncludeRules.cmake")
    continue()
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS ${SUITE_SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(low FALSE)
    if((source MATCHES "^iflib/" AND NOT source MATCHES "^iflib/tests/") OR
       (source MATCHES "^records/" AND NOT source MATCHES "^records/tests/"))
      set(low TRUE)
    endif()
    # Programs (an area's app/ or tools/ part, the benchmarks, the
    # commissioning day, which runs tarvos32 in its process) are composition
    # roots; a logic part is neither a program, nor a ui/ part, nor a widget
    # module of platform.
    set(program FALSE)
    if(source MATCHES "^[^/]+/(app|tools)/" OR source MATCHES "^(bench|tools/fuzz|scenario)/")
      set(program TRUE)
    endif()
    set(logic TRUE)
    if(program OR source MATCHES "^[^/]+/ui/" OR source MATCHES "^platform/(ui|plot|picture)/")
      set(logic FALSE)
    endif()
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" inc "${line}")
      if(NOT inc MATCHES "/")
        continue()
      endif()
      string(REGEX MATCH "^[^/]+" inc_area "${inc}")
      set(known FALSE)
      foreach(exception IN LISTS exceptions)
        string(REPLACE ":" ";" pair "${exception}")
        list(GET pair 0 file)
        list(GET pair 1 prefix)
        string(FIND "${inc}" "${prefix}" at)
        if(source STREQUAL file AND at EQUAL 0)
          set(known TRUE)
        endif()
      endforeach()
      if(known)
        continue()
      endif()
      list(FIND floors "${inc_area}" inc_floor)
      if(inc_floor GREATER floor AND NOT (source MATCHES "/tests/" AND inc_area STREQUAL "tools"))
        list(APPEND errors "${source} includes ${inc}: ${area}/ stands below ${inc_area}/ and includes nothing from above")
      endif()
      if(low AND NOT inc MATCHES "${low_allowed}")
        list(APPEND errors "${source} includes ${inc}: iflib and the records include only iflib/, records/, platform/text/, platform/fs/ and platform/dynlib/ExportTable.h")
      endif()
      if(inc MATCHES "^[^/]+/ui/" AND NOT inc_area STREQUAL "platform" AND NOT inc_area STREQUAL area AND
         NOT program)
        list(APPEND errors "${source} includes ${inc}: no area includes another area's ui/ part")
      elseif(logic AND inc MATCHES "^[^/]+/ui/" AND NOT source MATCHES "/tests/")
        list(APPEND errors "${source} includes ${inc}: a logic part includes no ui/ part")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Dependency rules broken (cmake/SuiteIncludeRules.cmake):\n  ${text}")
endif()
