# Runs the engine-names check over the fixture tree twice: the clean folder
# must pass, and the planted one must fail naming exactly the quotes of
# names/expected.txt (the allowed name of its file passing). The words
# given are none of the planted ones: those come from the tables and the
# actor file, a parameter and a kind of which pass.
#   cmake -DCHECK=<EngineNames.cmake> -DRACES=<RACE_ID.h> -DSPELLS=<SpellSupport.h> -DACTORS=<Actors.xml>
#         -P RunNamesFixture.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/PlantedFaults.cmake")
set(_root "${CMAKE_CURRENT_LIST_DIR}/names")
set(_args "-DROOT=${_root}" "-DRACES=${RACES}" "-DSPELLS=${SPELLS}" "-DACTORS=${ACTORS}" "-DWORDS=premium"
  "-DALLOWED=engine/Allowed.cpp:skull")

execute_process(COMMAND "${CMAKE_COMMAND}" ${_args} -DFOLDERS=clean -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _result EQUAL 0 OR NOT _out MATCHES "Engine names: 2 quoted texts")
  message(FATAL_ERROR "The clean folder did not pass as it should (${_result}):\n${_out}${_err}")
endif()

veltmark_expect_planted_faults("quotes the game's name" "${_root}/expected.txt" _count
  ${_args} -DFOLDERS=engine -P "${CHECK}")
message(STATUS "Engine names fixture: clean folder passed, ${_count} planted names named")
