# Runs the quoted-names check over the fixture tree: the clean files (and the
# engine's world, which binds the actor kinds) must pass, and with the planted
# ones it must fail naming exactly their five names: a former table of names
# (media/SoundConst.cpp) and the engine outside its world are checked too.
#   cmake -DCHECK=<QuotedNames.cmake> -DACTORS=<Actors.xml> -DID_TABLES=<header>,... -P RunFixture.cmake
cmake_minimum_required(VERSION 3.25)
set(_tree "${CMAKE_CURRENT_LIST_DIR}/tree")
set(_clean "${CMAKE_CURRENT_BINARY_DIR}/names_clean")
file(REMOVE_RECURSE "${_clean}")
file(COPY "${_tree}/" DESTINATION "${_clean}" PATTERN "Planted.cpp" EXCLUDE PATTERN "SoundConst.cpp" EXCLUDE)

execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCES=${_clean}" "-DACTORS=${ACTORS}" "-DID_TABLES=${ID_TABLES}" -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE_RECURSE "${_clean}")
if(NOT _result EQUAL 0 OR NOT _out MATCHES "none quoted in 1 files outside their tables")
  message(FATAL_ERROR "The clean tree did not pass as it should (${_result}):\n${_out}${_err}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCES=${_tree}" "-DACTORS=${ACTORS}" "-DID_TABLES=${ID_TABLES}" -P "${CHECK}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_expected "game/Planted.cpp:1: \"Orcs\" is typed again, name it through its table\ngame/Planted.cpp:2: \"denTower\" is typed again, name it through its table\ngame/Planted.cpp:3: \"projectile\" is typed again, name it through its table\nmedia/SoundConst.cpp:1: \"diver\" is typed again, name it through its table\nveltmark/sound/Planted.cpp:1: \"skull\" is typed again, name it through its table\n")
if(_result EQUAL 0 OR NOT _err MATCHES "^${_expected}" OR NOT _err MATCHES "Quoted names: 5 fault")
  message(FATAL_ERROR "The planted names were not named as they should be (${_result}):\n${_out}${_err}")
endif()
message(STATUS "Quoted names fixture: clean tree passed, 5 planted names named")
