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
endfunction()

# One test executable per test folder, every TEST discovered by CTest (or the
# whole program as one test, see above).
function(veltmark_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} veltmark_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  if(VELTMARK_TEST_PER_PROGRAM)
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
