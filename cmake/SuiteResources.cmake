# suite_add_resource_library(<name> SCRIPT <file> [OUTPUT_NAME <stem>])
# Compiles a resource script (format: platform/res/FORMAT.md) with rescomp and
# builds it as the loadable library <stem>.so in the program folder, where
# platform::res::ResourceLibrary finds it under the name "<stem>.dll".
# <stem> defaults to <name>. The script path is relative to the calling folder.
function(suite_add_resource_library name)
  cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT_NAME" "" ${ARGN})
  if(NOT ARG_SCRIPT)
    message(FATAL_ERROR "suite_add_resource_library(${name}): SCRIPT is required")
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  if(NOT TARGET platform_rescomp)
    message(FATAL_ERROR "suite_add_resource_library(${name}): platform/res is not part of the build")
  endif()
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND platform_rescomp ${script} ${generated}
    DEPENDS platform_rescomp ${script}
    COMMENT "Compiling resource script ${ARG_SCRIPT}"
    VERBATIM)
  add_library(${name} MODULE ${generated})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${SUITE_PROG_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
