# Runs the layout-keys check over a copy of the screens with two planted
# faults: a misspelt key in the title screen and a new screen that reads keys
# without naming its table. The copy without them must pass.
#   cmake -DCHECK=<LayoutKeys.cmake> -DSOURCES=<src> -DTABLES=<layout> -DEXTRA=<grimoralia> -DWORK=<folder> -P RunPlanted.cmake
cmake_minimum_required(VERSION 3.25)
set(_copy "${WORK}/layout_keys_planted")
file(REMOVE_RECURSE "${_copy}")
file(COPY "${SOURCES}/gui" DESTINATION "${_copy}")
set(_args "-DSOURCES=${_copy}" "-DTABLES=${TABLES}" "-DEXTRA=${EXTRA}" -P "${CHECK}")

execute_process(COMMAND "${CMAKE_COMMAND}" ${_args} RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The copy without planted faults did not pass (${_result}):\n${_out}${_err}")
endif()

file(READ "${_copy}/gui/ScreenTitle.cpp" _title)
string(REPLACE "views::sub(*m_params, \"btnStart\")" "views::sub(*m_params, \"btnStrat\")" _planted "${_title}")
if(_planted STREQUAL _title)
  message(FATAL_ERROR "The title screen no longer reads btnStart: plant the typo elsewhere")
endif()
file(WRITE "${_copy}/gui/ScreenTitle.cpp" "${_planted}")
file(WRITE "${_copy}/gui/ScreenNew.cpp" "double left(const nlohmann::json& r) { return views::num(r, \"x\"); }\n")
execute_process(COMMAND "${CMAKE_COMMAND}" ${_args} RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE_RECURSE "${_copy}")
if(_result EQUAL 0
   OR NOT _err MATCHES "gui/ScreenTitle.cpp:[0-9]+: the key \"btnStrat\" is in no table it reads \\(ScrTitle, Version\\)"
   OR NOT _err MATCHES "gui/ScreenNew.cpp: reads layout keys but names no table"
   OR NOT _err MATCHES "Layout keys: 2 fault")
  message(FATAL_ERROR "The planted faults were not named as they should be (${_result}):\n${_out}${_err}")
endif()
message(STATUS "Layout keys: the planted key and the unnamed reader were named")
