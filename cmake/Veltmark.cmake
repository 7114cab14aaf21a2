# One library target per subsystem folder and one test program per test
# folder. Sources are listed by glob so adding a class to a folder needs no
# edit here; CONFIGURE_DEPENDS makes the build notice new files.
#
# Build time (CI builds everything twice on two cores from a cold cache):
# programs link with lld when it is installed; a test program lists its
# tests when CTest runs, not after every link; under the sanitizers the
# programs are position-dependent, since relocating the sanitizers' records
# of every check took most of a second at each start of a test process.
find_program(VELTMARK_LLD ld.lld)
if(VELTMARK_LLD)
  add_link_options(-fuse-ld=lld)
endif()
if(VELTMARK_SANITIZE)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()
# One CTest test per TEST (ctest -R picks single tests), or with this option
# one per test program, which runs its tests in one process: each process
# start costs the sanitizers' set-up again, so CI runs whole programs.
option(VELTMARK_TEST_PER_PROGRAM "Register one CTest test per test program instead of one per TEST" OFF)
# Unity builds: the sources of a target are compiled a batch at a time, so the
# heavy headers (GoogleTest, nlohmann/json, SDL, the standard library) are
# read once per batch instead of once per file. scripts/test and CI's
# optimised build switch it on; the default build and CI's sanitizer build
# keep one translation unit per file, so that a file that does not include
# what it uses still fails to compile there.
option(VELTMARK_UNITY "Compile the sources of each target in batches (unity build)" OFF)
set(VELTMARK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
if(VELTMARK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VELTMARK_UNITY_BATCH_SIZE})
  # GCC does not warn about a class whose field has a type of the anonymous
  # namespace when both are in the file being compiled, only when they come
  # from an included file; in a batch every source is an included file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()
# Test folders whose files repeat names in their anonymous namespaces (each
# test file its own STEP) build one file at a time; the libraries' files keep
# their private names apart, so that every folder joins the batches.
set(VELTMARK_UNITY_SKIP_DIRS "veltmark/tdengine")
function(veltmark_unity_skip name dir)
  foreach(_skip ${VELTMARK_UNITY_SKIP_DIRS})
    if(dir MATCHES "^${_skip}(/|$)")
      set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()

# The generated art and sounds are the same bytes whichever compiler built
# their generators: a build may take them from another build of the same tree
# (CI's optimised build takes the sanitizer build's) instead of drawing them
# again. Its generators are still built; only their runs are saved.
set(VELTMARK_GENERATED_FROM "" CACHE PATH
    "Folder of another build's programs (its src/) whose generated art and sounds this build copies")
function(veltmark_take_generated)
  cmake_parse_arguments(ARG "" "TO;MANIFEST;STAMP" "OUTPUTS;DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND "${CMAKE_COMMAND}" "-DFROM=${VELTMARK_GENERATED_FROM}" "-DTO=${ARG_TO}" "-DMANIFEST=${ARG_MANIFEST}"
            "-DSTAMP=${ARG_STAMP}" -P "${PROJECT_SOURCE_DIR}/cmake/TakeGenerated.cmake"
    DEPENDS ${ARG_DEPENDS} "${PROJECT_SOURCE_DIR}/cmake/TakeGenerated.cmake"
    COMMENT "Taking ${ARG_MANIFEST} and its files from ${VELTMARK_GENERATED_FROM}"
    VERBATIM)
endfunction()

# One library target per subsystem folder.
function(veltmark_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  # Its folder's headers are its own (cmake/IncludeLayers.cmake).
  set_property(TARGET ${name} APPEND PROPERTY VELTMARK_HEADER_DIRS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
endfunction()

# One test executable per test folder, every TEST discovered by CTest (or the
# whole program as one test, see above). A long program runs as SHARDS tests
# of its own (GoogleTest's sharding: each takes every SHARDS-th TEST), so that
# CTest runs the parts side by side and no part runs for minutes. Each test
# has a time limit a few times its length (TIMEOUT seconds for a whole program
# or a shard, 300 for one TEST): a hang fails in minutes.
function(veltmark_test name dir)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 400)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} veltmark_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  veltmark_unity_skip(${name} "${dir}")
  set_property(GLOBAL APPEND PROPERTY VELTMARK_TEST_TARGETS ${name})
  if(NOT VELTMARK_TEST_PER_PROGRAM)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
  elseif(ARG_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      add_test(NAME ${name}.${_shard} COMMAND ${name})
      set_tests_properties(${name}.${_shard} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_shard}")
    endforeach()
  endif()
endfunction()

# In a build of single files, GoogleTest's header is most of a test file's
# compile time: it is precompiled once per test program for the files that
# include it first, which then compile as they would without it. A file that
# begins with another header (a test that checks its subject's header stands
# on its own) compiles without it. Called once the test programs are all
# defined, from the folder that defines them.
function(veltmark_test_precompile)
  if(VELTMARK_UNITY)
    return()
  endif()
  get_property(_targets GLOBAL PROPERTY VELTMARK_TEST_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_sources ${_target} SOURCES)
    foreach(_source ${_sources})
      get_filename_component(_path "${_source}" ABSOLUTE)
      file(STRINGS "${_path}" _first REGEX "^#include" LIMIT_COUNT 1)
      if(NOT _first STREQUAL "#include <gtest/gtest.h>")
        set_source_files_properties("${_source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    target_precompile_headers(${_target} PRIVATE <gtest/gtest.h>)
  endforeach()
endfunction()
