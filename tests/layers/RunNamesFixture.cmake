# Runs the engine-names check over the fixture tree twice: the clean folder
# must pass, and the planted one must fail naming exactly the quotes of
# names/expected.txt (the allowed name of its file passing).
#   cmake -DCHECK=<EngineNames.cmake> -DRACES=<RACE_ID.h> -DSPELLS=<SpellSupport.h> -P RunNamesFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(_root "${CMAKE_CURRENT_LIST_DIR}/names")
set(_args "-DROOT=${_root}" "-DRACES=${RACES}" "-DSPELLS=${SPELLS}" "-DWORDS=gold\;mana\;skull"
  "-DALLOWED=engine/Allowed.cpp:skull")

execute_process(COMMAND "${CMAKE_COMMAND}" ${_args} -DFOLDERS=clean -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _result EQUAL 0 OR NOT _out MATCHES "Engine names: 2 quoted texts")
  message(FATAL_ERROR "The clean folder did not pass as it should (${_result}):\n${_out}${_err}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" ${_args} -DFOLDERS=engine -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(_result EQUAL 0)
  message(FATAL_ERROR "The planted names passed:\n${_out}${_err}")
endif()
string(REPLACE "\n" ";" _lines "${_err}")
set(_found "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "quotes the game's name")
    list(APPEND _found "${_line}")
  endif()
endforeach()
file(STRINGS "${_root}/expected.txt" _expected)
list(SORT _found)
list(SORT _expected)
if(NOT _found STREQUAL _expected)
  list(JOIN _found "\n" _found_text)
  list(JOIN _expected "\n" _expected_text)
  message(FATAL_ERROR "The check named:\n${_found_text}\ninstead of:\n${_expected_text}\n(its output:\n${_err})")
endif()
list(LENGTH _found _count)
message(STATUS "Engine names fixture: clean folder passed, ${_count} planted names named")
