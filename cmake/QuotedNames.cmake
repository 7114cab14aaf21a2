# Race and actor names are typed once: a race's name in the race table, an
# actor's type in the type table, its subtype in the actor file, from which
# the build generates the subtype table's constants; code elsewhere names them
# through those tables, so that a misspelt name fails to compile instead of
# matching nothing. Run as a script,
#   cmake -DSOURCES=<folder> -DACTORS=<Actors.xml> -DID_TABLES=<header>,... -P QuotedNames.cmake
# it reads the names (every subName of an <actor> of the actor file, every
# quoted word of the id tables given, the races' and the types') and lists
# each quoted one in the .cpp and .h files below SOURCES, with its file and
# line, outside comments and outside the files that are the tables themselves
# (VELTMARK_NAME_TABLES below, paths relative to SOURCES), and fails if there
# is any. A line whose comment says
# "quoted-names: <why>" holds a word that is a name only by chance, or the
# one mention of a name that no table holds.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/SourceChecks.cmake")

# The files that hold names as data: the id tables (the actors' sub-names are
# generated from the actor file into them), and the engine's world, which
# reads the actor file and binds the kinds it holds ("tower", "unit", the
# "treasureChest" a seized building leaves): the engine cannot reach the
# game's tables, so which game names it may hold is a matter of its layer
# (cmake/EngineNames.cmake), not of this check.
set(VELTMARK_NAME_TABLES
  "ids/*"
  "veltmark/tdengine/*")

function(_veltmark_is_name_table path out)
  set(_table FALSE)
  foreach(_pattern IN LISTS VELTMARK_NAME_TABLES)
    string(REPLACE "*" ".*" _regex "^${_pattern}$")
    if(path MATCHES "${_regex}")
      set(_table TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${_table} PARENT_SCOPE)
endfunction()

function(veltmark_check_quoted_names sources actors id_tables)
  get_filename_component(sources "${sources}" ABSOLUTE)
  file(READ "${actors}" _xml)
  string(REGEX MATCHALL "<actor[ \t\r\n][^>]*subName=\"[^\"]+\"" _actors "${_xml}")
  set(_names "")
  foreach(_actor IN LISTS _actors)
    string(REGEX REPLACE ".*subName=\"([^\"]+)\"" "\\1" _name "${_actor}")
    list(APPEND _names "${_name}")
  endforeach()
  string(REPLACE "," ";" id_tables "${id_tables}")
  foreach(_table IN LISTS id_tables)
    file(STRINGS "${_table}" _table_lines REGEX "\"[A-Za-z]+\"")
    foreach(_line IN LISTS _table_lines)
      string(REGEX MATCHALL "\"[A-Za-z]+\"" _quoted "${_line}")
      foreach(_word IN LISTS _quoted)
        string(REPLACE "\"" "" _word "${_word}")
        list(APPEND _names "${_word}")
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  list(LENGTH _names _name_count)
  if(_name_count LESS 4)
    message(FATAL_ERROR "Quoted names: found ${_name_count} names in ${actors} and ${id_tables}")
  endif()
  foreach(_name IN LISTS _names)
    set(_is_name_${_name} TRUE)
  endforeach()

  file(GLOB_RECURSE _files RELATIVE "${sources}" "${sources}/*.cpp" "${sources}/*.h")
  list(SORT _files)
  set(_faults "")
  set(_checked 0)
  foreach(_file IN LISTS _files)
    _veltmark_is_name_table("${_file}" _table)
    if(_table)
      continue()
    endif()
    math(EXPR _checked "${_checked} + 1")
    # Most files quote no word at all: read the rest line by line.
    file(STRINGS "${sources}/${_file}" _quoting REGEX "\"[A-Za-z0-9_]+\"")
    if(NOT _quoting)
      continue()
    endif()
    veltmark_matching_lines("${sources}/${_file}" "\"[A-Za-z0-9_]+\"" _lines)
    foreach(_entry IN LISTS _lines)
      string(REGEX REPLACE "\\|.*" "" _number "${_entry}")
      string(REGEX REPLACE "^[0-9]+\\|" "" _line "${_entry}")
      # The code of the line: a comment after it or the whole line (a
      # comment may name what it explains) is left out.
      string(REGEX REPLACE "^(([^\"/]|/[^/\"]|\"[^\"]*\")*)//.*$" "\\1" _code "${_line}")
      # A word that is a name only by chance (the skull resource beside the
      # skull item), or a name no table holds, says so at the end of its line.
      if(_line MATCHES "// quoted-names: ")
        continue()
      endif()
      if(_code MATCHES "^[ \t]*(\\*|/\\*)")
        continue()
      endif()
      string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" _quoted "${_code}")
      foreach(_word IN LISTS _quoted)
        string(REPLACE "\"" "" _word "${_word}")
        if(_is_name_${_word})
          list(APPEND _faults "${_file}:${_number}: \"${_word}\" is typed again, name it through its table")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(_checked EQUAL 0)
    message(FATAL_ERROR "Quoted names: found no file to check below ${sources}")
  endif()
  veltmark_fail_on_faults("Quoted names" ${_faults})
  message(STATUS "Quoted names: ${_name_count} race, actor type and subtype names, none quoted in ${_checked} files outside their tables")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCES OR NOT ACTORS OR NOT ID_TABLES)
    message(FATAL_ERROR "usage: cmake -DSOURCES=<folder> -DACTORS=<Actors.xml> -DID_TABLES=<header>,... -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  veltmark_check_quoted_names("${SOURCES}" "${ACTORS}" "${ID_TABLES}")
endif()
