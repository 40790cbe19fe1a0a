# Compiler launcher, linker, warnings and sanitizers for every target.
include(CheckLinkerFlag)

find_program(SUITE_CCACHE ccache)
if(SUITE_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${SUITE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SUITE_CCACHE})
endif()

check_linker_flag(CXX "-fuse-ld=mold" SUITE_HAVE_MOLD)
if(SUITE_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Unity builds: the sources of a target are compiled a batch at a time, so the
# Qt and GoogleTest headers are parsed once per batch instead of once per file
# (about half the processor time of the build). Every source shares its
# batch: file-local names are unique within their target, which a build with
# SUITE_UNITY_BATCH=0 (each target in one batch) shows.
option(SUITE_UNITY "Compile the sources of each target in batches (unity build)" ON)
set(SUITE_UNITY_BATCH 8 CACHE STRING "Sources per unity batch; 0 puts each target in one batch")
if(SUITE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH})
endif()

# Qt's signals/slots/emit keywords are macros; with them off, a variable named
# slots in any source that follows a Qt header in its batch stays a variable.
add_compile_definitions(QT_NO_KEYWORDS)
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wshadow=local)
endif()
if(SUITE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A batch includes the .cpp files, so GCC takes a test fixture in an
  # anonymous namespace for one declared in a header and warns.
  add_compile_options(-Wno-subobject-linkage)
endif()
if(SUITE_WERROR)
  add_compile_options(-Werror)
endif()

if(SUITE_SANITIZE)
  # The sanitizer build is the test build: -O1 with line tables keeps the
  # reports readable and compiles in about half the time of -O2 -g.
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endforeach()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
