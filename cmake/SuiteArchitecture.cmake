# The dependency rules of the suite, checked on every configure (links) and
# every build (includes), so that a reach across the layers fails at once:
#   - iflib/ links and includes nothing but the standard library, iflib/,
#     the shared records and the standard-library parts of platform;
#   - records/ stands on those platform parts alone;
#   - compiler/ links no Qt;
#   - only ui/ parts, programs and tests link Qt6::Widgets;
#   - no library links, and no file includes, another area's ui/ part;
#     logic parts include no ui/ part at all.
# Programs (an area's app/ and tools/ parts, the benchmarks, the fuzzing harnesses) are composition
# roots and may link and include every ui/ part.

# Links that are known and have an owner; each names the move that removes it.
set(SUITE_ARCH_LINK_EXCEPTIONS
  # The status window moves to a registration function of link/ui.
  "shell_ui:link_ui")
# platform modules that are the widget layer itself.
set(SUITE_ARCH_WIDGET_MODULES platform/ui platform/plot platform/picture)
# What iflib and the records may stand on besides themselves.
set(SUITE_ARCH_IFLIB_LINKS suite_records platform_text platform_fs)

function(_suite_arch_resolve item out)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  if(TARGET ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
  endif()
  set(${out} ${item} PARENT_SCOPE)
endfunction()

# Every target (or plain library name) that `target` links, directly or not.
function(_suite_arch_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(dep IN LISTS deps)
      _suite_arch_resolve("${dep}" dep)
      if(dep STREQUAL "" OR dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      list(APPEND todo ${dep})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_suite_arch_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _suite_arch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# "iflib/selvar" for a target made in iflib/selvar/CMakeLists.txt.
function(_suite_arch_place target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

function(_suite_arch_is_ui place out)
  set(result FALSE)
  if(place MATCHES "^[^/]+/ui(/|$)")
    set(result TRUE)
  endif()
  foreach(module IN LISTS SUITE_ARCH_WIDGET_MODULES)
    if(place STREQUAL module OR place MATCHES "^${module}/")
      set(result TRUE)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_suite_arch_check_library target errors_var)
  set(errors ${${errors_var}})
  _suite_arch_place(${target} place)
  _suite_arch_closure(${target} deps)
  string(REGEX MATCH "^[^/]+" area "${place}")
  _suite_arch_is_ui("${place}" own_ui)
  set(low FALSE)
  if((place MATCHES "^iflib(/|$)" AND NOT place MATCHES "^iflib/tests") OR place STREQUAL "records")
    set(low TRUE)
  endif()
  foreach(dep IN LISTS deps)
    set(local FALSE)
    if(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        set(local TRUE)
        _suite_arch_place(${dep} dep_place)
      endif()
    endif()
    if(place MATCHES "^compiler(/|$)" AND dep MATCHES "^Qt6::")
      list(APPEND errors "${target} (${place}) links ${dep}: the compiler links no Qt")
    endif()
    if(dep STREQUAL "Qt6::Widgets" AND NOT own_ui)
      list(APPEND errors "${target} (${place}) links Qt6::Widgets: only ui/ parts, programs and tests do")
    endif()
    if(low AND local AND NOT dep_place MATCHES "^iflib(/|$)" AND NOT dep IN_LIST SUITE_ARCH_IFLIB_LINKS)
      list(APPEND errors "${target} (${place}) links ${dep} (${dep_place}): iflib and the records stand only on iflib, the records, platform::text and platform::fs")
    elseif(low AND NOT local AND NOT dep IN_LIST CMAKE_DL_LIBS)
      list(APPEND errors "${target} (${place}) links ${dep}: iflib and the records link no outside library")
    endif()
    if(NOT local OR "${target}:${dep}" IN_LIST SUITE_ARCH_LINK_EXCEPTIONS)
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" dep_area "${dep_place}")
    if(dep_place MATCHES "^[^/]+/ui(/|$)" AND NOT dep_area STREQUAL "platform" AND NOT dep_area STREQUAL area)
      list(APPEND errors "${target} (${place}) links ${dep} (${dep_place}): no area links another area's ui/ part")
    endif()
  endforeach()
  set(${errors_var} ${errors} PARENT_SCOPE)
endfunction()

# Call once, at the end of the top-level CMakeLists.txt.
function(suite_check_architecture)
  _suite_arch_targets(${CMAKE_SOURCE_DIR} targets)
  set(errors "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
      _suite_arch_check_library(${target} errors)
    endif()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Dependency rules broken (cmake/SuiteArchitecture.cmake):\n  ${text}")
  endif()
  # The includes are checked on every build, as any source may change.
  add_custom_target(architecture_includes ALL
    COMMAND ${CMAKE_COMMAND} -DSUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/SuiteIncludeRules.cmake
    COMMENT "Checking includes against the dependency rules" VERBATIM)
endfunction()
