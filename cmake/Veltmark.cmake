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
# CTest runs the parts side by side and no part runs for minutes; no more of
# them than that needs, since each process loads again what the program's
# tests share (for the screen tests about 15 s of processor time under the
# sanitizers: six shards took 40 % more than one process). Each test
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
  # The shared helpers in a test folder are compiled once, in their own
  # library (tests/TestSupport.cmake), which the program links instead.
  get_property(_support GLOBAL PROPERTY VELTMARK_TEST_SUPPORT_SOURCES)
  if(_support)
    list(REMOVE_ITEM _sources ${_support})
  endif()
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
# compile time: it is precompiled for the files that include it first, which
# then compile as they would without it. A file that begins with another
# header (a test that checks its subject's header stands on its own) compiles
# without it. Called once the test programs are all defined, from the folder
# that defines them.
#
# The header is precompiled once for all the programs whose compiles have the
# same flags, not once per program: clang takes a precompiled header only
# with the language options, optimisation and definitions it was made with.
# The flags that tell programs apart are their own definitions and options
# and those their libraries give them (the ones linked only for their
# objects give none); the programs' own VELTMARK_ and AUTOPLAY_ definitions
# are paths and switches GoogleTest never reads, and take no part. Each set
# of flags has a target of its own, veltmark_test_pch (and _1, _2 ...),
# which compiles an empty file with exactly those flags and makes the header
# that its programs reuse.
function(_veltmark_test_flags target options definitions known)
  set(${known} TRUE PARENT_SCOPE)
  get_target_property(_options ${target} COMPILE_OPTIONS)
  get_target_property(_definitions ${target} COMPILE_DEFINITIONS)
  if(NOT _options)
    set(_options)
  endif()
  if(NOT _definitions)
    set(_definitions)
  endif()
  list(FILTER _definitions EXCLUDE REGEX "^(VELTMARK|AUTOPLAY)_")
  get_target_property(_queue ${target} LINK_LIBRARIES)
  set(_seen)
  while(_queue)
    list(POP_FRONT _queue _library)
    if(NOT TARGET "${_library}")
      # A name of the form a::b that is no target seen from here is an
      # imported target of another folder, whose flags are unknown: the
      # program keeps a header of its own (the packages are found GLOBAL so
      # that this does not happen). Others are plain libraries, objects
      # linked only ($<LINK_ONLY:...>) and CMake's markers (::@...).
      if(_library MATCHES "^[^$:]+::")
        set(${known} FALSE PARENT_SCOPE)
        return()
      endif()
      continue()
    endif()
    get_target_property(_aliased ${_library} ALIASED_TARGET)
    if(_aliased)
      set(_library ${_aliased})
    endif()
    if(_library IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_library})
    get_target_property(_values ${_library} INTERFACE_COMPILE_OPTIONS)
    if(_values)
      list(APPEND _options ${_values})
    endif()
    get_target_property(_values ${_library} INTERFACE_COMPILE_DEFINITIONS)
    if(_values)
      list(APPEND _definitions ${_values})
    endif()
    get_target_property(_values ${_library} INTERFACE_LINK_LIBRARIES)
    if(_values)
      list(APPEND _queue ${_values})
    endif()
  endwhile()
  # Definitions under a condition that is false as written add nothing.
  list(FILTER _definitions EXCLUDE REGEX "^\\$<\\$<(BOOL:(OFF|FALSE|0)?|NOT:\\$<BOOL:(ON|TRUE|1)>)>:")
  list(REMOVE_DUPLICATES _options)
  list(REMOVE_DUPLICATES _definitions)
  list(SORT _definitions)
  set(${options} "${_options}" PARENT_SCOPE)
  set(${definitions} "${_definitions}" PARENT_SCOPE)
endfunction()
function(veltmark_test_precompile)
  if(VELTMARK_UNITY)
    return()
  endif()
  set(_keys)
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
    # Read here, where the programs' imported libraries are seen.
    _veltmark_test_flags(${_target} _options _definitions _known)
    if(NOT _known)
      target_precompile_headers(${_target} PRIVATE <gtest/gtest.h>)
      continue()
    endif()
    string(MD5 _key "${_options}|${_definitions}")
    list(FIND _keys ${_key} _index)
    if(_index EQUAL -1)
      list(LENGTH _keys _index)
      list(APPEND _keys ${_key})
      set_property(GLOBAL PROPERTY VELTMARK_TEST_PCH_${_index}_OPTIONS "${_options}")
      set_property(GLOBAL PROPERTY VELTMARK_TEST_PCH_${_index}_DEFINITIONS "${_definitions}")
    endif()
    set_property(GLOBAL APPEND PROPERTY VELTMARK_TEST_PCH_${_index}_TARGETS ${_target})
  endforeach()
  list(LENGTH _keys _count)
  set_property(GLOBAL PROPERTY VELTMARK_TEST_PCH_COUNT ${_count})
  set(_includes)
  foreach(_library GTest::gtest GTest::gmock)
    get_target_property(_values ${_library} INTERFACE_INCLUDE_DIRECTORIES)
    if(_values)
      list(APPEND _includes ${_values})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VELTMARK_TEST_PCH_INCLUDES ${_includes})
  # CMake finds a reused header only when the target that makes it is
  # generated before the programs: the header targets go to the top folder,
  # once it has read everything else.
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _veltmark_test_share_precompiled)
endfunction()
function(_veltmark_test_share_precompiled)
  # The header is made by compiling an empty file, which includes it.
  set(_empty "${CMAKE_BINARY_DIR}/tests/veltmark_test_pch.cpp")
  file(CONFIGURE OUTPUT "${_empty}" CONTENT "// GoogleTest's header is precompiled beside this file.\n")
  get_property(_count GLOBAL PROPERTY VELTMARK_TEST_PCH_COUNT)
  get_property(_includes GLOBAL PROPERTY VELTMARK_TEST_PCH_INCLUDES)
  foreach(_index RANGE ${_count})
    if(_index EQUAL _count)
      break()
    endif()
    set(_pch veltmark_test_pch)
    if(_index GREATER 0)
      set(_pch veltmark_test_pch_${_index})
    endif()
    get_property(_options GLOBAL PROPERTY VELTMARK_TEST_PCH_${_index}_OPTIONS)
    get_property(_definitions GLOBAL PROPERTY VELTMARK_TEST_PCH_${_index}_DEFINITIONS)
    get_property(_targets GLOBAL PROPERTY VELTMARK_TEST_PCH_${_index}_TARGETS)
    add_library(${_pch} OBJECT "${_empty}")
    set_target_properties(${_pch} PROPERTIES COMPILE_OPTIONS "${_options}" COMPILE_DEFINITIONS "${_definitions}"
      INCLUDE_DIRECTORIES "${_includes}")
    target_precompile_headers(${_pch} PRIVATE <gtest/gtest.h>)
    foreach(_target ${_targets})
      target_precompile_headers(${_target} REUSE_FROM ${_pch})
    endforeach()
  endforeach()
endfunction()
