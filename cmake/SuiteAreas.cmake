# The areas of the suite and what each needs to configure and build on its
# own (SUITE_ONLY). platform and the records stand under every area and are
# always built. An area's needs are the areas whose targets it links, whose
# programs its tests run and whose language libraries its windows load;
# SUITE_ONLY builds the named areas with everything they need, directly or not.

set(SUITE_ALWAYS platform records)
# In build order: an area comes after every area it needs.
set(SUITE_FOLDERS
  platform records tools iflib compiler project link masks nc curves fieldbus viewer
  tarvini brixel kvxtty tarvos32 resources bench scenario)

set(SUITE_NEEDS_tools "")
set(SUITE_NEEDS_iflib tools)
set(SUITE_NEEDS_compiler iflib tools resources)
set(SUITE_NEEDS_project "")
set(SUITE_NEEDS_link project iflib tools resources)
set(SUITE_NEEDS_masks project link resources)
set(SUITE_NEEDS_nc compiler link masks project resources)
set(SUITE_NEEDS_viewer "")
set(SUITE_NEEDS_curves project masks link viewer resources)
set(SUITE_NEEDS_fieldbus project masks link curves resources)
set(SUITE_NEEDS_tarvini project link kvxtty resources)
set(SUITE_NEEDS_brixel project masks resources)
set(SUITE_NEEDS_kvxtty tools)
set(SUITE_NEEDS_tarvos32 project link masks nc curves fieldbus viewer resources)
# The language libraries are built with the programs that load them.
set(SUITE_NEEDS_resources "")
set(SUITE_NEEDS_bench ${SUITE_FOLDERS})
set(SUITE_NEEDS_scenario ${SUITE_FOLDERS})

# Sets `out` to the areas to build: all of them without SUITE_ONLY, else the
# named ones and what they need. An unknown name stops the configure.
function(suite_areas_to_build out)
  if(NOT SUITE_ONLY)
    set(${out} ${SUITE_FOLDERS} PARENT_SCOPE)
    return()
  endif()
  set(chosen ${SUITE_ALWAYS})
  set(todo ${SUITE_ONLY})
  while(todo)
    list(POP_FRONT todo area)
    if(NOT area IN_LIST SUITE_FOLDERS)
      message(FATAL_ERROR "SUITE_ONLY names '${area}', which is no area of the suite: ${SUITE_FOLDERS}")
    endif()
    if(area IN_LIST chosen)
      continue()
    endif()
    list(APPEND chosen ${area})
    list(APPEND todo ${SUITE_NEEDS_${area}})
  endwhile()
  # Keep the build order of SUITE_FOLDERS.
  set(ordered "")
  foreach(area IN LISTS SUITE_FOLDERS)
    if(area IN_LIST chosen)
      list(APPEND ordered ${area})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()
