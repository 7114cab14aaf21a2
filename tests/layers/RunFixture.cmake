# Runs the include-layers check over the fixture tree twice: the clean
# libraries must pass, and with the planted ones it must fail naming exactly
# the faults of expected.txt (in any order).
#   cmake -DCHECK=<IncludeLayers.cmake> -P RunFixture.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/PlantedFaults.cmake")
set(_layers "${CMAKE_CURRENT_LIST_DIR}/layers.cmake")

execute_process(COMMAND "${CMAKE_COMMAND}" "-DLAYERS=${_layers}" -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _result EQUAL 0 OR NOT _out MATCHES "Include layers: 6 quoted includes of 4 files of 3 libraries")
  message(FATAL_ERROR "The clean tree did not pass as it should (${_result}):\n${_out}${_err}")
endif()

veltmark_expect_planted_faults(
  "(a layer above its own|which it does not link|belongs to no library|which it is kept apart from)$"
  "${CMAKE_CURRENT_LIST_DIR}/expected.txt" _count "-DLAYERS=${_layers}" -DPLANTED=ON -P "${CHECK}")
if(NOT PLANTED_ERRORS MATCHES "Include layers: ${_count} fault\\(s\\)")
  message(FATAL_ERROR "The check counted its faults wrongly:\n${PLANTED_ERRORS}")
endif()
message(STATUS "Include layers fixture: clean tree passed, ${_count} planted faults named")
