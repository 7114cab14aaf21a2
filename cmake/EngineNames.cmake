# The engine and the platform know no game: no quoted text of their sources
# holds a word that names one of the game's races, spells, actors or
# mechanics. The races are read from the game's race table, the spells from
# the game's list of the spells file's elements, and the actors and
# mechanics from the actor file: every actor sub-name, property name and
# drop group in it, less the actor kinds and the parameters (the engine
# binds the kinds to its classes, and a parameter is how the game tells the
# engine's rules a number). A few more words (the game's own name, its
# currencies) are given. A name the engine's own rules must use is allowed
# in the one file given for it, and ARCHITECTURE.md says which and why.
#   cmake -DROOT=<folder> -DFOLDERS=<folders below ROOT> -DRACES=<RACE_ID.h>
#         -DSPELLS=<SpellSupport.h> -DACTORS=<Actors.xml> -DWORDS=<words, by ";" or ",">
#         -DALLOWED=<file>:<word>,... -P EngineNames.cmake
# Every quoted name is listed with its file, line and word, and the script
# fails; words match whole and in any case ("Skull drop" quotes skull).
cmake_minimum_required(VERSION 3.25)

foreach(_required ROOT FOLDERS RACES SPELLS ACTORS)
  if(NOT ${_required})
    message(FATAL_ERROR "usage: cmake -DROOT=... -DFOLDERS=... -DRACES=... -DSPELLS=... -DACTORS=... [-DWORDS=...] "
      "[-DALLOWED=...] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

# The quoted texts of a table's lines that match the pattern.
function(_names_of file pattern out)
  file(STRINGS "${file}" _lines REGEX "${pattern}")
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Za-z0-9]+\"" _quoted "${_line}")
    foreach(_name IN LISTS _quoted)
      string(REPLACE "\"" "" _name "${_name}")
      list(APPEND _names "${_name}")
    endforeach()
  endforeach()
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

_names_of("${RACES}" "static inline const std::string" _races)
# The spells: the quoted texts of the list SPELL_ELEMENTS = { ... }.
file(READ "${SPELLS}" _spell_table)
set(_spells "")
if(_spell_table MATCHES "SPELL_ELEMENTS = {([^}]*)}")
  string(REGEX MATCHALL "\"[A-Za-z0-9]+\"" _spells "${CMAKE_MATCH_1}")
  string(REPLACE "\"" "" _spells "${_spells}")
endif()
# The values of one attribute (or of the name of one element) in the actor
# file's text.
function(_values_of text pattern out)
  string(REGEX MATCHALL "${pattern}\"[A-Za-z0-9_]+\"" _found "${text}")
  string(REGEX REPLACE "${pattern}\"([A-Za-z0-9_]+)\"" "\\1" _found "${_found}")
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
file(READ "${ACTORS}" _actor_file)
# Comments name what they like.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" _actor_file "${_actor_file}")
_values_of("${_actor_file}" "subName=" _sub_names)
_values_of("${_actor_file}" "<property name=" _properties)
_values_of("${_actor_file}" " group=" _groups)
_values_of("${_actor_file}" "<actor name=" _kinds)
_values_of("${_actor_file}" "parameterName=" _parameters)
set(_actor_names ${_sub_names} ${_properties} ${_groups})
list(REMOVE_DUPLICATES _actor_names)
list(REMOVE_ITEM _actor_names ${_kinds} ${_parameters})

list(LENGTH _races _race_count)
list(LENGTH _spells _spell_count)
list(LENGTH _actor_names _actor_count)
# A table read wrongly would leave nothing to look for.
if(_race_count LESS 3 OR _spell_count LESS 7 OR _actor_count LESS 3)
  message(FATAL_ERROR "Engine names: read ${_race_count} races from ${RACES}, ${_spell_count} spells "
    "from ${SPELLS} and ${_actor_count} names from ${ACTORS}")
endif()
# The words may come apart by commas too, for callers that pass the
# arguments on through a function (where an escaped ";" splits).
string(REPLACE "," ";" WORDS "${WORDS}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
set(_names ${_races} ${_spells} ${_actor_names} ${WORDS})
string(TOLOWER "${_names}" _names)
list(REMOVE_DUPLICATES _names)

set(_faults "")
set(_texts 0)
foreach(_folder IN LISTS FOLDERS)
  file(GLOB_RECURSE _sources "${ROOT}/${_folder}/*.h" "${ROOT}/${_folder}/*.cpp")
  list(SORT _sources)
  foreach(_source IN LISTS _sources)
    file(RELATIVE_PATH _shown "${ROOT}" "${_source}")
    file(READ "${_source}" _text)
    # One list entry per line: the characters CMake's lists treat apart are
    # none of a name's.
    string(REGEX REPLACE "[][;\\]" "_" _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    set(_number 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _number "${_number} + 1")
      if(_line MATCHES "^[ \t]*(//|\\*)" OR NOT _line MATCHES "\"")
        continue()
      endif()
      string(REGEX MATCHALL "\"[^\"]*\"" _quoted "${_line}")
      foreach(_literal IN LISTS _quoted)
        math(EXPR _texts "${_texts} + 1")
        string(REGEX MATCHALL "[A-Za-z0-9]+" _words "${_literal}")
        foreach(_word IN LISTS _words)
          string(TOLOWER "${_word}" _lower)
          if(NOT _lower IN_LIST _names OR "${_shown}:${_lower}" IN_LIST ALLOWED)
            continue()
          endif()
          list(APPEND _faults "${_shown}:${_number}: quotes the game's name \"${_word}\" in ${_literal}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_texts EQUAL 0)
  message(FATAL_ERROR "Engine names: found no quoted text under ${ROOT} (${FOLDERS})")
endif()
if(_faults)
  foreach(_fault IN LISTS _faults)
    message("${_fault}")
  endforeach()
  list(LENGTH _faults _fault_count)
  message(FATAL_ERROR "Engine names: ${_fault_count} quoted game name(s), listed above")
endif()
list(LENGTH _names _name_count)
message(STATUS "Engine names: ${_texts} quoted texts, none names one of the game's ${_name_count} names")
