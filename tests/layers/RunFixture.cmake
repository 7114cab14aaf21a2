# Runs the include-layers check over the fixture tree twice: the clean
# libraries must pass, and with the planted ones it must fail naming exactly
# the faults of expected.txt (in any order).
#   cmake -DCHECK=<IncludeLayers.cmake> -P RunFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(_layers "${CMAKE_CURRENT_LIST_DIR}/layers.cmake")

execute_process(COMMAND "${CMAKE_COMMAND}" "-DLAYERS=${_layers}" -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _result EQUAL 0 OR NOT _out MATCHES "Include layers: 6 quoted includes of 4 files of 3 libraries")
  message(FATAL_ERROR "The clean tree did not pass as it should (${_result}):\n${_out}${_err}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" "-DLAYERS=${_layers}" -DPLANTED=ON -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(_result EQUAL 0)
  message(FATAL_ERROR "The planted faults passed:\n${_out}${_err}")
endif()
string(REPLACE "\n" ";" _lines "${_err}")
set(_found "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "(a layer above its own|which it does not link|belongs to no library|which it is kept apart from)$")
    list(APPEND _found "${_line}")
  endif()
endforeach()
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/expected.txt" _expected)
list(SORT _found)
list(SORT _expected)
if(NOT _found STREQUAL _expected)
  list(JOIN _found "\n" _found_text)
  list(JOIN _expected "\n" _expected_text)
  message(FATAL_ERROR "The check named:\n${_found_text}\ninstead of:\n${_expected_text}\n(its output:\n${_err})")
endif()
list(LENGTH _found _count)
if(NOT _err MATCHES "Include layers: ${_count} fault\\(s\\)")
  message(FATAL_ERROR "The check counted its faults wrongly:\n${_err}")
endif()
message(STATUS "Include layers fixture: clean tree passed, ${_count} planted faults named")
